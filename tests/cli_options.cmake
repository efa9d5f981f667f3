# `lumora options`, `lumora settings set` and `lumora export --option`: the options dialog filled
# in without a display, its pages' rules and messages, what is stored and what is not.
include(${FIXTURES}/ExportTestSupport.cmake)
fresh_work()
set(ENV{LUMORA_REGISTRY} ${WORK}/registry.reg)
configure_file(${FIXTURES}/house.dxf ${WORK}/house.dxf COPYONLY)

# Runs `lumora ARGS...`; fails unless it exits with `expected`. Leaves the streams in `out`, `err`.
function(run_lumora expected)
  execute_process(COMMAND ${LUMORA} ${ARGN} WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE status OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  if(NOT "${status}" STREQUAL "${expected}")
    message(FATAL_ERROR "lumora ${ARGN}: exit ${status}, expected ${expected}\n${stdout}\n${stderr}")
  endif()
  set(out "${stdout}" PARENT_SCOPE)
  set(err "${stderr}" PARENT_SCOPE)
endfunction()

function(expect_setting line)
  run_lumora(0 settings)
  expect_in("${out}" "${line}\n")
endfunction()

# The Format page: values stored, the tab remembered by OK.
run_lumora(0 options --tab 1 --set 19005=Walls --set 19021=3 --set 19022=1)
expect_setting("entityPrefix = Walls")
expect_setting("indentSize = 3")
expect_setting("compression = 1")
expect_setting("defaultOptionsTab = 1")

# A refusal: the page's message, the status 1, the value before it stored, the one after it not.
run_lumora(1 options --tab 1 --set 19005=Roof --set 19007=9th --set 19021=5)
expect_in("${err}" "must not begin with a digit")
expect_setting("entityPrefix = Roof")
expect_setting("layerPrefix = ACAD")
expect_setting("indentSize = 3")
# A silent refusal still says why the values were not taken.
run_lumora(1 options --tab 1 --set 19021=11)
expect_in("${err}" "refused the values")
run_lumora(2 options --tab 7)
run_lumora(2 options --set 19005)

# Settings by name, checked by the same rules; the opening tab is left alone.
run_lumora(0 settings set creaseAngle 45)
expect_setting("creaseAngle = 0.78539816339744828")
expect_setting("defaultOptionsTab = 1")
run_lumora(1 settings set creaseAngle 180.5)
expect_in("${err}" "Invalid crease angle. Possible range is 0-180 degrees.")
run_lumora(1 settings set scaleFactor 0)
expect_in("${err}" "Invalid scale factor.")
run_lumora(0 settings set flipYZ true)
expect_setting("flipYZ = true")
run_lumora(0 settings set entityNameFlags 9)
expect_setting("entityNameFlags = 9")
run_lumora(1 settings set entityNameFlags 0)
expect_in("${err}" "Choose at least one part")
run_lumora(1 settings set skyColor 10,20,30)
expect_in("${err}" "skyColor is stored only while isBackgroundEnabled is true")
run_lumora(0 settings set isBackgroundEnabled 1)
run_lumora(0 settings set skyColor 10,20,30)
expect_setting("skyColor = 1971210")
run_lumora(2 settings set lastDir /tmp)
expect_in("${err}" "lastDir is the folder of the last export")
run_lumora(2 settings set nosuch 1)
run_lumora(2 settings set flipYZ maybe)

# Options of one export: used for it, checked, and forgotten after it.
run_lumora(0 export house.dxf -o one.wrl --option decimalPlaces=1 --option compression=0 -q)
expect_valid_vrml(${WORK}/one.wrl)
# Coordinates with one decimal place (viewpoints and angles keep their own precision).
file(READ ${WORK}/one.wrl scene)
expect_in("${scene}" "10.0 5.0 0.0\n")
expect_setting("decimalPlaces = 4")
expect_setting("compression = 1")
run_lumora(2 export house.dxf -o two.wrl --option decimalPlaces=17)
expect_in("${err}" "Invalid precision. Allowed range is between 0-16.")
if(EXISTS ${WORK}/two.wrl)
  message(FATAL_ERROR "a refused option still exported")
endif()
