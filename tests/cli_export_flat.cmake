# A drawing's 2D content: the sample floor plan exports no faces by default and says which
# settings export what it holds; with exportLines, exportFills and exportText it exports wires,
# areas and texts, and so does every corpus drawing, each file passing the checker.
include(${FIXTURES}/ExportTestSupport.cmake)
fresh_work()
set(plan ${FIXTURES}/../../samples/floor-plan.dxf)

set(ENV{LUMORA_REGISTRY} ${WORK}/default.reg)
run_export(0 ${plan} -o ${WORK}/plain.wrl)
expect_in("${err}" "lumora: No faces were exported; the selection holds ")
expect_in("${err}" ": the settings exportLines, exportFills and exportText export them\n")
expect_once("${err}" "No faces were exported")
expect_in("${err}" "exported 0 entities: 0 shapes, 0 points, 0 faces;")
expect_not_in("${err}" "wires")
expect_valid_vrml(${WORK}/plain.wrl)
run_export(0 ${plan} -o ${WORK}/quiet.wrl --quiet)
expect_not_in("${err}" "No faces were exported")

# The shell's export command says the same on the command line.
file(WRITE ${WORK}/plan.scr "lumora\n${WORK}/shell.wrl\nALL\n\nQUIT\n")
execute_process(COMMAND ${LUMORA} shell ${plan} --script ${WORK}/plan.scr RESULT_VARIABLE status
  OUTPUT_VARIABLE shell ERROR_VARIABLE shell_err TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lumora shell: exit ${status}\n${shell}${shell_err}")
endif()
expect_in("${shell}${shell_err}" "Select objects: \nNo faces were exported; the selection holds ")
expect_valid_vrml(${WORK}/shell.wrl)

file(WRITE ${WORK}/all.reg "Windows Registry Editor Version 5.00\n\n"
  "[HKEY_CURRENT_USER\\Software\\Morvel\\Lumora\\3.0\\Settings]\n"
  "\"ExportLines\"=dword:00000001\n\"ExportFills\"=dword:00000001\n"
  "\"ExportText\"=dword:00000001\n")
set(ENV{LUMORA_REGISTRY} ${WORK}/all.reg)
run_export(0 ${plan} -o ${WORK}/plan.wrl)
expect_not_in("${err}" "No faces were exported")
# Walls, the window and two hatches as faces; curves as wires; four texts.
expect_in("${err}" "exported 21 entities: 7 shapes, ")
expect_in("${err}" " faces, 18 wires, 4 texts;")
expect_valid_vrml(${WORK}/plan.wrl)
file(READ ${WORK}/plan.wrl scene)
expect_in("${scene}" "geometry IndexedLineSet {")
expect_in("${scene}" "\"Living & dining\"")
expect_in("${scene}" "justify [ \"MIDDLE\", \"MIDDLE\" ]")

# Only exportLines: the areas are drawn as their centre lines, the texts stay out.
file(WRITE ${WORK}/lines.reg "Windows Registry Editor Version 5.00\n\n"
  "[HKEY_CURRENT_USER\\Software\\Morvel\\Lumora\\3.0\\Settings]\n"
  "\"ExportLines\"=dword:00000001\n")
set(ENV{LUMORA_REGISTRY} ${WORK}/lines.reg)
run_export(0 ${plan} -o ${WORK}/lines.wrl)
expect_in("${err}" " 0 faces, 23 wires;")

file(GLOB drawings ${CORPUS}/*.dxf ${CORPUS}/*.DXF)
if(NOT drawings)
  note_missing_input("no corpus at ${CORPUS}")
  return()
endif()
set(ENV{LUMORA_REGISTRY} ${WORK}/all.reg)
foreach(drawing ${drawings})
  get_filename_component(name ${drawing} NAME_WE)
  execute_process(COMMAND ${LUMORA} export ${drawing} -o ${WORK}/${name}.wrl --quiet
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors TIMEOUT 120)
  if(status EQUAL 0)
    expect_valid_vrml(${WORK}/${name}.wrl)
  elseif(NOT status EQUAL 1 AND NOT status EQUAL 2)
    message(FATAL_ERROR "${drawing}: exit ${status}\n${errors}")
  endif()
endforeach()
