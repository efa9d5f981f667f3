# Regression: file and folder names beyond ASCII broke every entry point that turns a wide name
# into a file system path ("Cannot convert character sequence"). Each entry point is tried with
# names in several scripts: the drawing, -o, the default target beside the drawing, the remembered
# folder of the next export, and the settings file itself.
include(${FIXTURES}/ExportTestSupport.cmake)
fresh_work()

foreach(name "Pläne" "Σχέδια" "Чертежи" "図面" "é")
  set(folder "${WORK}/${name}")
  file(MAKE_DIRECTORY "${folder}/Réglages" "${folder}/out ✓")
  set(ENV{LUMORA_REGISTRY} "${folder}/Réglages/registry.reg")
  configure_file(${FIXTURES}/house.dxf "${folder}/${name}.dxf" COPYONLY)

  # The drawing and -o.
  run_export(0 "${folder}/${name}.dxf" -o "${folder}/out ✓/${name}.wrl")
  expect_valid_vrml("${folder}/out ✓/${name}.wrl")
  execute_process(COMMAND ${LUMORA} info "${folder}/${name}.dxf" RESULT_VARIABLE status
    OUTPUT_QUIET ERROR_VARIABLE info_err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "lumora info on ${name}: exit ${status}\n${info_err}")
  endif()

  # Without -o: beside the drawing, and that folder is remembered in the settings file.
  run_export(0 "${folder}/${name}.dxf")
  expect_valid_vrml("${folder}/${name}.wrl")
  file(READ "${folder}/Réglages/registry.reg" settings)
  expect_in("${settings}" "\"LastDir\"=\"${folder}\"")
  execute_process(COMMAND ${LUMORA} settings RESULT_VARIABLE status OUTPUT_VARIABLE shown
    ERROR_VARIABLE settings_err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "lumora settings with ${name}: exit ${status}\n${settings_err}")
  endif()
  expect_in("${shown}" "lastDir = ${folder}\n")

  # The remembered folder takes the next export of a drawing elsewhere.
  file(MAKE_DIRECTORY "${WORK}/elsewhere")
  configure_file(${FIXTURES}/house.dxf "${WORK}/elsewhere/shed.dxf" COPYONLY)
  run_export(0 "${WORK}/elsewhere/shed.dxf")
  expect_valid_vrml("${folder}/shed.wrl")
endforeach()

# Names are bytes: a file name that is no UTF-8 (a Latin-1 "ä", byte E4) was "no such file" as a
# drawing, and -o wrote a file under another name (the byte became U+FFFD). It reaches the file
# system byte for byte, as drawing, as -o, as the default target and at the shell's file prompt,
# and is printed escaped.
string(ASCII 228 latin1)
set(folder "${WORK}/latin1")
file(MAKE_DIRECTORY "${folder}")
set(ENV{LUMORA_REGISTRY} "${folder}/registry.reg")
configure_file(${FIXTURES}/house.dxf "${folder}/pl${latin1}n.dxf" COPYONLY)
run_export(0 "${folder}/pl${latin1}n.dxf" -o "${folder}/out${latin1}.wrl")
expect_valid_vrml("${folder}/out${latin1}.wrl")
run_export(0 "${folder}/pl${latin1}n.dxf")
expect_valid_vrml("${folder}/pl${latin1}n.wrl")
execute_process(COMMAND ${LUMORA} info "${folder}/pl${latin1}n.dxf" RESULT_VARIABLE status
  OUTPUT_VARIABLE shown ERROR_VARIABLE info_err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lumora info on a Latin-1 name: exit ${status}\n${info_err}")
endif()
expect_in("${shown}" "drawing: ${folder}/pl\\xE4n.dxf")
file(WRITE "${folder}/export.scr" "lumora\nsh${latin1}ll.wrl\nALL\n\nQUIT\n")
execute_process(COMMAND ${LUMORA} shell "${folder}/pl${latin1}n.dxf" --script "${folder}/export.scr"
  WORKING_DIRECTORY "${folder}" RESULT_VARIABLE status OUTPUT_VARIABLE shown ERROR_VARIABLE shell_err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lumora shell on a Latin-1 name: exit ${status}\n${shown}\n${shell_err}")
endif()
expect_in("${shown}" "Enter the VRML file name <${folder}/pl\\xE4n.wrl>: ")
expect_valid_vrml("${folder}/sh${latin1}ll.wrl")
