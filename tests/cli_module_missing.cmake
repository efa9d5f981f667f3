# `lumora shell` and `lumora export` with a module folder that lacks the sibling library
# Facetor.so: the host's reason is said once, and the program fails with the module's failure.
#
# The program is installed anew in the scratch folder: bin/lumora, module/ with the module and its
# resources only, and host/ with the host library and the Facetor.so that the program and the
# module link to (found there through their run paths). The module's own request for
# module/Facetor.so is the one that fails.
include(${FIXTURES}/ExportTestSupport.cmake)
fresh_work()
set(ENV{LUMORA_REGISTRY} ${WORK}/registry.reg)
configure_file(${FIXTURES}/house.dxf ${WORK}/house.dxf COPYONLY)

get_filename_component(build ${LUMORA} DIRECTORY)
get_filename_component(build ${build} DIRECTORY)
file(MAKE_DIRECTORY ${WORK}/bin ${WORK}/module ${WORK}/host)
file(COPY ${LUMORA} DESTINATION ${WORK}/bin)
file(COPY ${build}/module/LumoraUi.so ${build}/module/LumoraUiRes.so DESTINATION ${WORK}/module)
file(COPY ${build}/host/libLumoraHost.so ${build}/module/Facetor.so DESTINATION ${WORK}/host)
set(LUMORA ${WORK}/bin/lumora)

set(reason "Unable to load \"${WORK}/module/Facetor.so\": no such file.")
function(expect_once text expected)
  string(REPLACE "${expected}" "" rest "${text}")
  string(LENGTH "${text}" all)
  string(LENGTH "${rest}" left)
  string(LENGTH "${expected}" one)
  math(EXPR times "(${all} - ${left}) / ${one}")
  if(NOT times EQUAL 1)
    message(FATAL_ERROR "'${expected}' said ${times} times, not once, in:\n${text}")
  endif()
endfunction()

file(WRITE ${WORK}/quit.scr "QUIT\n")
execute_process(COMMAND ${LUMORA} shell ${WORK}/house.dxf INPUT_FILE ${WORK}/quit.scr
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "lumora shell without Facetor.so: exit ${status}, expected 1\n${out}\n${err}")
endif()
expect_once("${out}${err}" "${reason}")
expect_once("${out}${err}" "LumoraUi.so\": its initialisation failed")

run_export(1 ${WORK}/house.dxf -o ${WORK}/house.wrl)
expect_once("${out}${err}" "${reason}")
expect_once("${out}${err}" "LumoraUi.so\": its initialisation failed")
if(EXISTS ${WORK}/house.wrl)
  message(FATAL_ERROR "an export without Facetor.so wrote a file")
endif()
