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
# The summary counts what the file holds (regression: it counted the entity on no part layer too).
expect_in("${err}" "lumora: exported 2 entities: 2 shapes, 8 points, 2 faces;")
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
# A drawing saved with a layout current (TILEMODE 0). Model space: a face on WALLS (handle 2^62), a
# face on the frozen layer ARCHIVE and one on the layer HIDDEN, which is off (handles at the top of
# the range); paper space: one face (handle 30).
# Regression: the handles from 2^62 up were taken for damage and renumbered, so --handle missed.
run_export(0 ${FIXTURES}/layout.dxf -o ${WORK}/layout.wrl)
expect_valid_vrml(${WORK}/layout.wrl)
expect_in("${err}" "exported 1 entity: 1 shape")
expect_in("${err}" "lumora: note: the drawing was saved with a layout current, so paper space was exported; --space model exports model space (3 entities)")
expect_not_in("${err}" "out of range")
file(READ ${WORK}/layout.wrl vrml)
expect_in("${vrml}" "DEF ACAD_0_AcDbFace_30 ")
# --space model: frozen layers are left out as the host's ALL leaves them; off layers are not.
run_export(0 ${FIXTURES}/layout.dxf --space model -o ${WORK}/model.wrl)
expect_valid_vrml(${WORK}/model.wrl)
expect_in("${err}" "exported 2 entities: 2 shapes")
expect_not_in("${err}" "note:")
file(READ ${WORK}/model.wrl vrml)
expect_in("${vrml}" "DEF ACAD_WALLS_AcDbFace_4000000000000000 ")
expect_in("${vrml}" "DEF ACAD_HIDDEN_AcDbFace_FFFFFFFFFFFFFFF1 ")
expect_not_in("${vrml}" "ARCHIVE")
# An entity of a frozen layer named by its handle is exported; one of the other space is not.
run_export(0 ${FIXTURES}/layout.dxf --space model --handle fffffffffffffff0 -o ${WORK}/frozen.wrl)
expect_valid_vrml(${WORK}/frozen.wrl)
file(READ ${WORK}/frozen.wrl vrml)
expect_in("${vrml}" "DEF ACAD_ARCHIVE_AcDbFace_FFFFFFFFFFFFFFF0 ")
run_export(1 ${FIXTURES}/layout.dxf --handle 4000000000000000 -o ${WORK}/other.wrl)
expect_in("${err}" "nothing to export: no selected entity lies in paper space, the current space; --space model exports model space (3 entities)")
run_export(0 ${FIXTURES}/layout.dxf --space paper -o ${WORK}/paper.wrl)
expect_in("${err}" "exported 1 entity: 1 shape")
expect_not_in("${err}" "note:")
run_export(1 ${FIXTURES}/layout.dxf --space model --layer ARCH* -o ${WORK}/none.wrl)
expect_in("${err}" "nothing to export: no entity of model space is on those layers (frozen layers left out)")
run_export(2 ${FIXTURES}/layout.dxf --space layout1 -o ${WORK}/none.wrl)
expect_in("${err}" "unknown space (model or paper): 'layout1'")

# Real drawings saved with a layout current: their paper space holds viewports and a title block,
# --space model exports the model.
foreach(name dxfparser_curtainwall_details_r2013 damaged_ezdxf_recover02_tables_r2018)
  if(NOT EXISTS ${CORPUS}/${name}.dxf)
    note_missing_input("no corpus drawing ${CORPUS}/${name}.dxf")
    continue()
  endif()
  run_export(0 ${CORPUS}/${name}.dxf -o ${WORK}/${name}.wrl)
  expect_in("${err}" "AcDbViewport")
  expect_in("${err}" "so paper space was exported; --space model exports model space")
  run_export(0 ${CORPUS}/${name}.dxf --space model -o ${WORK}/${name}-model.wrl)
  expect_valid_vrml(${WORK}/${name}-model.wrl)
  expect_not_in("${err}" "AcDbViewport")
  expect_in("${err}" "AcDbLine")
endforeach()

# The drawing itself as the target (also through a link) is refused before any work, and the
# drawing stays as it was (regression: it was replaced by the scene).
file(COPY ${FIXTURES}/house.dxf DESTINATION ${WORK}/self)
file(CREATE_LINK ${WORK}/self/house.dxf ${WORK}/self/link.wrl SYMBOLIC)
foreach(target house.dxf link.wrl)
  run_export(1 ${WORK}/self/house.dxf -o ${WORK}/self/${target})
  expect_in("${err}" "it is the drawing being exported")
endforeach()
file(READ ${WORK}/self/house.dxf kept)
file(READ ${FIXTURES}/house.dxf original)
if(NOT kept STREQUAL original)
  message(FATAL_ERROR "the drawing was changed by exporting it over itself")
endif()
