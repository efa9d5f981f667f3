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
# Regression: the dialog keeps reading "abc" as 0 but refuses NaN and infinities with the box's
# own message (they were stored, and the crease line went from every export).
run_lumora(0 options --tab 0 --set 19023=abc)
expect_setting("creaseAngle = 0")
foreach(value nan inf -inf)
  run_lumora(1 options --tab 0 --set 19023=${value})
  expect_in("${err}" "Invalid crease angle. Possible range is 0-180 degrees.")
  run_lumora(1 options --tab 0 --set 19032=${value})
  expect_in("${err}" "Invalid scale factor.")
endforeach()
expect_setting("creaseAngle = 0")
expect_setting("scaleFactor = 1")

# Regression: answers the form refuses fail the command with the form's message (they were
# ignored and OK pressed): an id not on the page, a value the control does not take, a page
# that cannot be left.
run_lumora(1 options --tab 0 --set 19005=Walls)
expect_in("${err}" "no control '19005' here")
run_lumora(1 options --tab 0 --set 19030=2)
expect_in("${err}" "a check box takes 0 or 1")
run_lumora(1 options --tab 2 --set 19008=maybe)
expect_in("${err}" "a check box takes 0 or 1")

# Regression: `ID = N` on a radio button counts N from its group's first button (19036 = 1 chose
# the third button).
run_lumora(0 options --tab 0 --set 19036=1)
expect_setting("transformationType = 1")
run_lumora(0 options --tab 0 --set 19035=2)
expect_setting("transformationType = 2")
run_lumora(0 options --tab 0 --set 19035=0)
# Controls by the names of the ids header, numbered for the page chosen.
run_lumora(0 options --tab 0 --set creaseAngle=30 --set exportText=1)
expect_setting("creaseAngle = 30")
expect_setting("exportText = true")
run_lumora(0 options --tab 0 --set exportText=0)
run_lumora(0 options --tab 1)

# A silent refusal still says why the values were not taken.
run_lumora(1 options --tab 1 --set 19021=11)
expect_in("${err}" "refused the values")
run_lumora(2 options --tab 7)
run_lumora(2 options --set 19005)

# Settings by name, checked by the same rules; the opening tab is left alone.
run_lumora(0 settings set creaseAngle 45)
expect_setting("creaseAngle = 45")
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
# A colour set while the background is off is kept, and said so.
run_lumora(0 settings set skyColor 10,20,30)
expect_in("${err}" "skyColor is stored; the background shows it once isBackgroundEnabled is true")
expect_setting("skyColor = 10,20,30")
run_lumora(0 settings set isBackgroundEnabled 1)
run_lumora(0 settings set skyColor 40,50,60)
expect_setting("skyColor = 40,50,60")
run_lumora(0 settings set isBackgroundEnabled 0)
run_lumora(2 settings set lastDir /tmp)
expect_in("${err}" "lastDir is the folder of the last export")
run_lumora(2 settings set nosuch 1)
# A refused value: the setting's own message, no usage text, nothing stored.
run_lumora(1 settings set flipYZ maybe)
expect_in("${err}" "flipYZ takes true or false")
expect_not_in("${err}" "usage:")

# Regression: no number is no number. Each of these stored something (NaN, infinity, a prefix
# of the text) before; now each is refused with the setting's message and nothing changes.
# (An empty text cannot pass through a function's arguments; it is tried directly below.)
foreach(value nan inf -inf 1e400 0x10 2,5 45deg " 45")
  run_lumora(1 settings set creaseAngle "${value}")
  expect_in("${err}" "Invalid crease angle. Possible range is 0-180 degrees.")
  expect_not_in("${err}" "usage:")
  expect_setting("creaseAngle = 45")
  run_lumora(2 export house.dxf -o nan.wrl --option "scaleFactor=${value}")
  expect_in("${err}" "Invalid scale factor.")
endforeach()
execute_process(COMMAND ${LUMORA} settings set creaseAngle "" RESULT_VARIABLE status
  ERROR_VARIABLE err)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "settings set creaseAngle '': exit ${status}\n${err}")
endif()
expect_in("${err}" "Invalid crease angle.")
run_lumora(2 export house.dxf -o empty.wrl --option scaleFactor=)
foreach(value 0x3 3.5 3x)
  run_lumora(1 settings set indentSize ${value})
  expect_in("${err}" "Invalid indentation size")
endforeach()
expect_setting("indentSize = 3")

# The three settings of a drawing's 2D content, by name and on the Geometry page.
foreach(name exportLines exportFills exportText)
  run_lumora(0 settings set ${name} true)
  expect_setting("${name} = true")
endforeach()
run_lumora(0 options --tab 0 --set 19041=0 --set 19042=0 --set 19043=0)
foreach(name exportLines exportFills exportText)
  expect_setting("${name} = false")
endforeach()

# Options of one export: used for it, checked, and forgotten after it.
run_lumora(0 export house.dxf -o one.wrl --option decimalPlaces=1 --option compression=0 -q)
expect_valid_vrml(${WORK}/one.wrl)
# Coordinates with one decimal place (viewpoints and angles keep their own precision).
file(READ ${WORK}/one.wrl scene)
expect_in("${scene}" "10.0 5.0 0.0\n")
expect_setting("decimalPlaces = 4")
expect_setting("compression = 1")
# Regression: the order of --option does not matter (a colour before the background was refused).
run_lumora(0 export house.dxf -o sky.wrl -q --option skyColor=10,20,30
  --option isBackgroundEnabled=true --option compression=0)
file(READ ${WORK}/sky.wrl scene)
expect_in("${scene}" "skyColor [ 0.0392 0.0784 0.1176,")
expect_setting("isBackgroundEnabled = false")
run_lumora(2 export house.dxf -o two.wrl --option decimalPlaces=17)
expect_in("${err}" "Invalid precision. Allowed range is between 0-16.")
if(EXISTS ${WORK}/two.wrl)
  message(FATAL_ERROR "a refused option still exported")
endif()

# Regression: a page the dialog cannot reach fails the command; the answers were given to the
# page shown instead (19030 is Handle on the Format page, Swap Y and Z on Geometry). Here the
# Format page opens first and does not let go of a stored layer prefix that begins with a digit.
file(WRITE ${WORK}/registry.reg "Windows Registry Editor Version 5.00\n\n"
  "[HKEY_CURRENT_USER\\Software\\Morvel\\Lumora\\3.0\\Settings]\n"
  "\"LayerPrefix\"=\"9x\"\n\"DefaultOptionsTab\"=dword:00000001\n\"EntityNameFlags\"=dword:00000001\n")
run_lumora(1 options --tab 0 --set 19030=1)
expect_in("${err}" "tab 0 is not shown")
expect_setting("flipYZ = false")
expect_setting("entityNameFlags = 1")

# Regression: `settings set` exits 1 when the settings file cannot be written (it said nothing
# and exited 0), and sets nothing.
# The settings file's folder is a file here, which no user can write into.
file(WRITE ${WORK}/not-a-folder "")
set(ENV{LUMORA_REGISTRY} ${WORK}/not-a-folder/registry.reg)
run_lumora(1 settings set flipYZ true)
expect_in("${err}" "cannot be written")
set(ENV{LUMORA_REGISTRY} ${WORK}/registry.reg)
