# Runs `lumora settings` against a fresh registry file and checks the defaults it prints.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{LUMORA_REGISTRY} ${WORK}/registry.reg)
execute_process(COMMAND ${LUMORA} settings RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lumora settings exited ${status}: ${err}")
endif()
# Every value in the form `settings set` takes: degrees, R,G,B.
foreach(expected "entityPrefix = ACAD" "creaseAngle = 60" "entityNameFlags = 7"
                 "groundColor = 49,206,56" "skyColor = 98,131,217" "customModelName = MODEL"
                 "flipYZ = false" "exportLines = false" "exportFills = false" "exportText = false")
  string(FIND "${out}" "${expected}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing '${expected}' in:\n${out}")
  endif()
endforeach()

# A stored file with one damaged line: the readable values are used, the fault is named by file
# and line, and the damaged file is kept aside before the settings are saved over it.
file(WRITE ${WORK}/registry.reg "Windows Registry Editor Version 5.00\n\n"
  "[HKEY_CURRENT_USER\\Software\\Morvel\\Lumora\\3.0\\Settings]\n"
  "\"EntityPrefix\"=\"MINE\"\n\"DecimalPlaces\"=dword:zz\n\"FlipYZ\"=dword:00000001\n")
execute_process(COMMAND ${LUMORA} settings RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lumora settings exited ${status} on a damaged file: ${err}")
endif()
foreach(expected "entityPrefix = MINE" "flipYZ = true" "decimalPlaces = 4")
  string(FIND "${out}" "${expected}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing '${expected}' in:\n${out}")
  endif()
endforeach()
string(FIND "${err}" "lumora: ${WORK}/registry.reg:5: unreadable line" at)
if(at EQUAL -1)
  message(FATAL_ERROR "no message naming the damaged line in:\n${err}")
endif()
if(NOT EXISTS ${WORK}/registry.reg.damaged)
  message(FATAL_ERROR "the damaged file was not kept aside")
endif()

# Regression: a stored text holding a line break or a terminal's escape codes is shown on its own
# line, its control characters escaped.
file(WRITE ${WORK}/registry.reg "Windows Registry Editor Version 5.00\n\n"
  "[HKEY_CURRENT_USER\\Software\\Morvel\\Lumora\\3.0\\Settings]\n"
  "\"LastDir\"=hex(1):2f,00,78,00,0a,00,79,00,1b,00,5b,00,33,00,31,00,6d,00,00,00\n")
execute_process(COMMAND ${LUMORA} settings RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lumora settings exited ${status}: ${err}")
endif()
string(FIND "${out}" "\nlastDir = /x\\x0Ay\\x1B[31m\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the remembered folder is not shown on one line:\n${out}")
endif()

# `lumora settings --help` lists every setting with what it takes.
execute_process(COMMAND ${LUMORA} settings --help RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lumora settings --help exited ${status}: ${err}")
endif()
foreach(expected "creaseAngle" "takes a number from 0 to 180 degrees" "exportFills" "R,G,B")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing '${expected}' in the help:\n${out}")
  endif()
endforeach()
