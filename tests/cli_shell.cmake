# `lumora shell` end to end: a script through every command of the module and the host's, the
# program's own inputs (standard input, --no-module) and bad input.
include(${FIXTURES}/ExportTestSupport.cmake)
fresh_work()
set(ENV{LUMORA_REGISTRY} ${WORK}/registry.reg)
set(ENV{LUMORA_LINK_OPENER} /bin/true)
configure_file(${FIXTURES}/house.dxf ${WORK}/house.dxf COPYONLY)

# Runs `lumora shell ARGS...` with `script` on standard input; fails unless it exits with
# `expected`. Leaves the streams in `out` and `err`.
function(run_shell expected script)
  file(WRITE ${WORK}/input.scr "${script}")
  execute_process(COMMAND ${LUMORA} shell ${ARGN} INPUT_FILE ${WORK}/input.scr
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  if(NOT "${status}" STREQUAL "${expected}")
    message(FATAL_ERROR "lumora shell ${ARGN}: exit ${status}, expected ${expected}\n${stdout}\n${stderr}")
  endif()
  set(out "${stdout}" PARENT_SCOPE)
  set(err "${stderr}" PARENT_SCOPE)
endfunction()

# Every command of the module, the host's commands and LISP, from a script file.
file(WRITE ${WORK}/all.scr
"SETVAR cmdecho 1
(C:vrml_init)
lumora
${WORK}/shell.wrl
LA WALLS

vrmloptions
tab 1
19005 = Walls
ok
vrmlabout
ok
vrmlhelp
vrmlprops
20
19014 = 0.5
cancel
LIST ALL

ARX ?
MENUUNLOAD LUMORA
(C:VRML_INIT)
MENUUNLOAD LUMORA
MENUUNLOAD LUMORA
SAVE
HELP
(vrml_init)
(C:vrml_init
NOSUCH
QUIT
")
execute_process(COMMAND ${LUMORA} shell ${WORK}/house.dxf --script ${WORK}/all.scr
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "script: exit ${status}\n${out}\n${err}")
endif()
expect_valid_vrml(${WORK}/shell.wrl)
expect_in("${out}" "Select objects: LA\nLayer name pattern: WALLS\n2 found\n")
expect_in("${out}" "AcDbLine  Layer: \"WALLS\"  Handle = 22")
expect_in("${out}" "/LumoraUi.so")
# The menu was loaded at the start and again by hand; the third unload finds none.
expect_once("${out}" "is not loaded")
expect_in("${out}" "No changes to save")
expect_in("${out}" "Application commands: lumora vrmloptions vrmlabout vrmlhelp vrmlprops")
expect_in("${out}" "; error: no function definition: VRML_INIT")
expect_in("${out}" "; error: malformed list")
expect_in("${out}" "Unknown command \"NOSUCH\".  Type HELP for the commands.")
# The dialogs answer from the script: the options stored, the material dialog cancelled, so the
# drawing is untouched.
expect_in("${out}" "== VRML Export Options ==")
expect_in("${out}" "19005 Entity prefix:             edit    \"Walls\"")
expect_in("${out}" "== About Lumora ==")
expect_in("${out}" "19011                            slider  50 (0..100)")
file(READ ${WORK}/house.dxf drawing)
file(READ ${FIXTURES}/house.dxf original)
if(NOT drawing STREQUAL original)
  message(FATAL_ERROR "the drawing changed")
endif()

# Standard input that is no terminal is a script too; the export's file prompt takes a name
# without extension and adds .wrl.
run_shell(0 "lumora\nstdin\nALL\n\n" ${WORK}/house.dxf)
expect_valid_vrml(${WORK}/stdin.wrl)

# A script that ends in the middle of a prompt: the command is cancelled, the status is 1.
run_shell(1 "lumora\n${WORK}/never.wrl\nALL\n" ${WORK}/house.dxf)
expect_in("${out}" "the input ended in the middle of a command")
if(EXISTS ${WORK}/never.wrl)
  message(FATAL_ERROR "a cancelled export wrote a file")
endif()

# Without the module its commands are unknown; a file that is no module, one whose entry point is
# missing: a clear message, the host goes on.
file(WRITE ${WORK}/text.so "no library")
run_shell(0 "lumora\nAPPLOAD ${WORK}/text.so\nAPPLOAD ${WORK}/missing.so\n" --no-module)
expect_in("${out}" "Unknown command \"LUMORA\"")
expect_in("${out}" "text.so\": the file is no loadable module")
expect_in("${out}" "missing.so\": no such file")

# Bad arguments.
run_shell(2 "" --frobnicate)
run_shell(2 "" ${WORK}/nosuch.dxf)

# vrmlprops answered from a script: all five values written to the entity, kept by SAVE, shown
# again when the saved drawing is opened, and in the exported scene.
configure_file(${FIXTURES}/house.dxf ${WORK}/props.dxf COPYONLY)
run_shell(0 "vrmlprops\n20\n19014 = 0.5\nslide 19013 29\n19018 = 1.5\nclick 19016\n255,0,0\nok\nSAVE\nQUIT\n"
  ${WORK}/props.dxf)
expect_in("${out}" "> 19018 Transparency:              edit    \"1\"\n  19012                            slider  100 (0..100)")
run_shell(0 "vrmlprops\n20\ncancel\nlumora\n${WORK}/props.wrl\nALL\n\nQUIT\n" ${WORK}/props.dxf)
expect_in("${out}" "19016 Emissive:                  colour  #FF0000 = 255,0,0")
expect_in("${out}" "19014 Ambient intensity:         edit    \"0.5\"")
expect_in("${out}" "19017 Shininess:                 edit    \"0.29\"")
expect_valid_vrml(${WORK}/props.wrl)
file(READ ${WORK}/props.wrl scene)
expect_in("${scene}" "transparency 1")

# Answers in any case; a script's line that answers no message box is hinted at and read again
# by the command line (a failed export's box ate the lines after it).
configure_file(${FIXTURES}/house.dxf ${WORK}/answers.dxf COPYONLY)
run_shell(0 "vrmloptions\nCancel\nlumora\n${WORK}/missing/x.wrl\nALL\n\nLIST LA WALLS\n\nvrmlprops\n20\n19014 = 0.5\nOK\nQUIT\nYES\n"
  ${WORK}/answers.dxf)
expect_in("${out}" "ok> LIST LA WALLS\n! answer ok\nCommand: LIST\n")
expect_in("${out}" "AcDbLine  Layer: \"WALLS\"  Handle = 22")
expect_in("${out}" "yes or no> YES\n")
file(READ ${WORK}/answers.dxf saved)
expect_in("${saved}" "0.5")

# A missed pick ends vrmlprops with its message, ARX refuses an option it does not have; the
# next line is the next command.
run_shell(0 "vrmlprops\nFFFF\nLIST LA WALLS\n\nARX Lumora\nARX lo\n${WORK}/missing.so\nQUIT\n" ${WORK}/house.dxf)
expect_in("${out}" "Command: ARX\nEnter an option [?/Load/Unload]: Lumora\nInvalid option keyword.\nCommand: ARX\n")
expect_in("${out}" "missing.so\": no such file")
expect_in("${out}" "FFFF\nNothing found\nCommand: LIST\n")

# At the file prompt a folder is no file name (DIR/ wrote a hidden DIR/.wrl, DIR a DIR.wrl beside
# it), and the drawing is never the target.
configure_file(${FIXTURES}/house.dxf ${WORK}/target.dxf COPYONLY)
file(MAKE_DIRECTORY ${WORK}/folder)
run_shell(0 "lumora\n${WORK}/folder/\nlumora\n${WORK}/folder\nlumora\n${WORK}/target.dxf\nALL\n\nok\nQUIT\n"
  ${WORK}/target.dxf)
expect_in("${out}" "${WORK}/folder/ is a folder, not a file name; the export is cancelled.\nCommand: lumora")
expect_in("${out}" "${WORK}/folder is a folder, not a file name; the export is cancelled.\nCommand: lumora")
expect_in("${out}" "The VRML file would replace the drawing being exported; choose another name.")
file(GLOB written ${WORK}/folder/* ${WORK}/folder/.* ${WORK}/folder.wrl)
if(written)
  message(FATAL_ERROR "a folder name wrote ${written}")
endif()
file(READ ${WORK}/target.dxf kept)
file(READ ${FIXTURES}/house.dxf original)
if(NOT kept STREQUAL original)
  message(FATAL_ERROR "the drawing was replaced by its scene")
endif()

# Handles survive SAVE: the R12 sample has none in its file, and the application record SAVE adds
# took a number in front of the entities' when the file was read again (--handle 15, scripts and
# node names then named another entity).
configure_file(${SAMPLES}/house.dxf ${WORK}/numbered.dxf COPYONLY)
run_shell(0 "LIST ALL\n\nQUIT\n" ${WORK}/numbered.dxf)
string(REGEX MATCHALL "Handle = [0-9A-F]+" handles_before "${out}")
foreach(handle 15 16)
  run_shell(0 "vrmlprops\n${handle}\n19014 = 0.5\nok\nSAVE\nQUIT\n" ${WORK}/numbered.dxf)
  run_shell(0 "LIST ALL\n\nQUIT\n" ${WORK}/numbered.dxf)
  string(REGEX MATCHALL "Handle = [0-9A-F]+" handles_after "${out}")
  if(NOT handles_after STREQUAL handles_before)
    message(FATAL_ERROR "handles moved on saving:\n${handles_before}\n${handles_after}")
  endif()
endforeach()
expect_in("${out}" "extended data of VRML_Application")

# Help buttons open the help at their dialog's section of the page.
file(WRITE ${WORK}/opener.sh "#!/bin/sh\nprintf '%s\\n' \"$1\" >> ${WORK}/opened.txt\n")
file(CHMOD ${WORK}/opener.sh PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(REMOVE ${WORK}/opened.txt)
set(ENV{LUMORA_LINK_OPENER} ${WORK}/opener.sh)
run_shell(0 "vrmloptions\nhelp\ncancel\nvrmlprops\n20\nhelp\ncancel\nvrmlhelp\nQUIT\n" ${WORK}/house.dxf)
set(ENV{LUMORA_LINK_OPENER} /bin/true)
foreach(wait RANGE 50)
  if(EXISTS ${WORK}/opened.txt)
    file(STRINGS ${WORK}/opened.txt opened)
    list(LENGTH opened count)
    if(count EQUAL 3)
      break()
    endif()
  endif()
  execute_process(COMMAND sleep 0.1)
endforeach()
string(REGEX MATCHALL "index\\.html[#a-z]*" shown "${opened}")
if(NOT shown STREQUAL "index.html#options;index.html#material;index.html")
  message(FATAL_ERROR "help opened at ${opened}")
endif()

# The space to work in is the host's TILEMODE: a drawing saved with a layout current selects and
# exports paper space until SETVAR TILEMODE 1 makes model space current. ALL leaves out the frozen
# layer's face; its handle still names it. Handles at the top of the range are the file's own.
configure_file(${FIXTURES}/layout.dxf ${WORK}/layout.dxf COPYONLY)
run_shell(0 "LIST ALL\n\nlumora\n${WORK}/paper.wrl\nALL\n\nSETVAR TILEMODE 1\nLIST ALL\n\nlumora\n${WORK}/model.wrl\nALL\n\nLIST FFFFFFFFFFFFFFF0\n\nSETVAR TILEMODE 0\nLIST 4000000000000000\n\nQUIT\n"
  ${WORK}/layout.dxf)
expect_in("${out}" "Select objects: ALL\n1 found\nSelect objects: \nAcDbFace  Layer: \"0\"  Handle = 30\n")
expect_in("${out}" "Enter new value for tilemode <0>: 1\nCommand: LIST\nSelect objects: ALL\n2 found\n")
expect_in("${out}" "AcDbFace  Layer: \"ARCHIVE\"  Handle = FFFFFFFFFFFFFFF0")
expect_in("${out}" "Select objects: 4000000000000000\n*Invalid selection*")
expect_valid_vrml(${WORK}/paper.wrl)
expect_valid_vrml(${WORK}/model.wrl)
file(READ ${WORK}/paper.wrl scene)
expect_in("${scene}" "_0_AcDbFace_30 Transform")
file(READ ${WORK}/model.wrl scene)
expect_in("${scene}" "_WALLS_AcDbFace_4000000000000000 Transform")
expect_in("${scene}" "_HIDDEN_AcDbFace_FFFFFFFFFFFFFFF1 Transform")
expect_not_in("${scene}" "ARCHIVE")
expect_not_in("${scene}" "AcDbFace_30 ")
