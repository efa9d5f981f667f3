# `lumora export` on small drawings: selection, targets, names, the remembered folder, the summary.
include(${FIXTURES}/ExportTestSupport.cmake)
fresh_work()
set(ENV{LUMORA_REGISTRY} ${WORK}/registry.reg)

# Everything of model space: two faces and a line without faces.
run_export(0 ${FIXTURES}/house.dxf -o ${WORK}/all.wrl)
expect_valid_vrml(${WORK}/all.wrl)
file(READ ${WORK}/all.wrl vrml)
expect_in("${vrml}" "DEF house Transform {")
expect_in("${err}" "exported 2 entities: 2 shapes")
expect_in("${err}" "1 selected entity without faces: 1 AcDbLine")
expect_not_in("${err}" "Error while converting")

# --quiet: nothing on standard error when all goes well.
run_export(0 ${FIXTURES}/house.dxf -o ${WORK}/quiet.wrl --quiet)
if(NOT "${err}" STREQUAL "")
  message(FATAL_ERROR "--quiet printed:\n${err}")
endif()

# --layer narrows to matching layers (wildcards, case ignored); --model-name names the root.
run_export(0 ${FIXTURES}/house.dxf -o ${WORK}/roof.wrl --layer r?of --model-name "Roof only")
expect_valid_vrml(${WORK}/roof.wrl)
file(READ ${WORK}/roof.wrl vrml)
expect_in("${vrml}" "DEF Roof_only Transform {")
expect_in("${err}" "exported 1 entity: 1 shape")

# --handle takes any object: the layer record 11 reaches the driver, which names it.
run_export(0 ${FIXTURES}/house.dxf -o ${WORK}/handles.wrl --handle 21 --handle 11 --handle 20)
expect_valid_vrml(${WORK}/handles.wrl)
expect_in("${err}" "Error while converting entity. Entity handle: 11\n")
expect_in("${err}" "exported 2 entities")

# Without -o: the drawing's folder and name, and the folder is remembered for the next export.
file(MAKE_DIRECTORY ${WORK}/first ${WORK}/second)
configure_file(${FIXTURES}/house.dxf ${WORK}/first/plan.old.dxf COPYONLY)
configure_file(${FIXTURES}/house.dxf ${WORK}/second/shed.dxf COPYONLY)
run_export(0 ${WORK}/first/plan.old.dxf)
expect_valid_vrml(${WORK}/first/plan.old.wrl)
file(READ ${WORK}/registry.reg settings)
expect_in("${settings}" "\"LastDir\"=\"${WORK}/first\"")
run_export(0 ${WORK}/second/shed.dxf)
expect_valid_vrml(${WORK}/first/shed.wrl)
if(EXISTS ${WORK}/second/shed.wrl)
  message(FATAL_ERROR "the remembered folder was not used")
endif()
# A custom model name is not kept for the next run.
file(READ ${WORK}/first/shed.wrl vrml)
expect_in("${vrml}" "DEF shed Transform {")

# The stair layout: only the part layers are written, and the texture its appearances name is put
# beside it (regression: nothing wrote it, and every viewer missed it), but never over a file.
run_export(0 ${FIXTURES}/stair.dxf --scene stair -o ${WORK}/stair.wrl)
expect_valid_vrml(${WORK}/stair.wrl)
expect_in("${err}" "; wrote its texture ${WORK}/media/white.gif")
file(SIZE ${WORK}/media/white.gif texture_size)
if(NOT texture_size EQUAL 35)
  message(FATAL_ERROR "media/white.gif holds ${texture_size} bytes")
endif()
file(WRITE ${WORK}/media/white.gif "mine")
run_export(0 ${FIXTURES}/stair.dxf --scene stair -o ${WORK}/stair.wrl)
expect_in("${err}" "; its texture ${WORK}/media/white.gif was there already")
file(READ ${WORK}/media/white.gif texture)
if(NOT texture STREQUAL "mine")
  message(FATAL_ERROR "media/white.gif was replaced")
endif()
file(MAKE_DIRECTORY ${WORK}/blocked)
file(WRITE ${WORK}/blocked/media "a file where the folder belongs")
run_export(0 ${FIXTURES}/stair.dxf --scene stair -o ${WORK}/blocked/stair.wrl)
expect_in("${err}" "lumora: warning: cannot write the texture \"${WORK}/blocked/media/white.gif\"")
file(READ ${WORK}/stair.wrl vrml)
expect_in("${vrml}" "DEF post1 Transform {")
expect_in("${vrml}" "DEF string1 Transform {")
expect_not_in("${vrml}" "NOTES")

# -o -: the scene on standard output, plain and compressed, byte for byte what the file gets; no
# file named "-" and no remembered folder. The summary stays on standard error with the size.
set(ENV{SOURCE_DATE_EPOCH} 1700000000)
foreach(compression 0 1)
  run_export(0 ${FIXTURES}/house.dxf --option compression=${compression} -o ${WORK}/piped.wrl)
  file(READ ${WORK}/registry.reg settings_before)
  execute_process(COMMAND ${LUMORA} export ${FIXTURES}/house.dxf --option compression=${compression}
    -o - WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status
    OUTPUT_FILE ${WORK}/stdout.wrl ERROR_VARIABLE stderr)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "-o - (compression ${compression}): exit ${status}\n${stderr}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/piped.wrl ${WORK}/stdout.wrl
    RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "-o - (compression ${compression}) wrote other bytes than -o FILE")
  endif()
  file(SIZE ${WORK}/piped.wrl size)
  expect_in("${stderr}" "exported 2 entities")
  if(EXISTS ${WORK}/-)
    message(FATAL_ERROR "-o - wrote a file named -")
  endif()
  file(READ ${WORK}/registry.reg settings_after)
  if(NOT settings_before STREQUAL settings_after)
    message(FATAL_ERROR "-o - changed the stored settings")
  endif()
endforeach()
unset(ENV{SOURCE_DATE_EPOCH})
