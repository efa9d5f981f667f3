# `lumora shell` with a display: a script (--script, or standard input that is no terminal) answers
# every dialog as a terminal form and never waits on a window. Runs under a virtual X server.
include(${FIXTURES}/ExportTestSupport.cmake)
fresh_work()
set(ENV{LUMORA_REGISTRY} ${WORK}/registry.reg)
set(ENV{LUMORA_LINK_OPENER} /bin/true)
configure_file(${SAMPLES}/house.dxf ${WORK}/house.dxf COPYONLY)

# Runs `lumora shell ARGS...` under xvfb-run; a run that outlives its time waited on a window.
function(run_displayed expected input)
  execute_process(COMMAND ${XVFB_RUN} -a ${LUMORA} shell ${ARGN} INPUT_FILE ${input}
    WORKING_DIRECTORY ${WORK} TIMEOUT 60 RESULT_VARIABLE status OUTPUT_VARIABLE stdout
    ERROR_VARIABLE stderr)
  if(NOT "${status}" STREQUAL "${expected}")
    message(FATAL_ERROR "lumora shell ${ARGN} with a display: exit ${status}, expected ${expected}\n${stdout}\n${stderr}")
  endif()
  set(out "${stdout}" PARENT_SCOPE)
endfunction()

# The README's own walls.scr, as the README shows it.
file(READ ${README} readme)
string(REGEX MATCH "\\$ cat walls\\.scr\n(.*)\n    \\$ lumora shell" block "${readme}")
if(NOT block)
  message(FATAL_ERROR "the README shows no walls.scr")
endif()
string(REGEX REPLACE "(^|\n)    " "\\1" walls "${CMAKE_MATCH_1}")
file(WRITE ${WORK}/walls.scr "${walls}\n")
file(WRITE ${WORK}/empty.txt "")
run_displayed(0 ${WORK}/empty.txt house.dxf --script walls.scr)
expect_in("${out}" "Enter the VRML file name <")
expect_valid_vrml(${WORK}/house-walls.wrl)

# Standard input as the script: the options dialog, the about box and a failed export's message
# box are terminal forms answered from it.
file(WRITE ${WORK}/dialogs.scr "vrmloptions\n19005 = Walls\nok\nvrmlabout\nok\nlumora\n${WORK}/missing/x.wrl\nALL\n\nok\nQUIT\n")
run_displayed(0 ${WORK}/dialogs.scr house.dxf)
expect_in("${out}" "== VRML Export Options ==")
expect_in("${out}" "== About Lumora ==")
expect_in("${out}" "ok> ok")
