# `lumora export` on bad input: each case gets a clear message and its exit status, and the
# stored settings survive.
include(${FIXTURES}/ExportTestSupport.cmake)
fresh_work()
set(ENV{LUMORA_REGISTRY} ${WORK}/registry.reg)
file(WRITE ${WORK}/registry.reg "Windows Registry Editor Version 5.00\n\n"
  "[HKEY_CURRENT_USER\\Software\\Morvel\\Lumora\\3.0\\Settings]\n"
  "\"EntityPrefix\"=\"KEEP\"\n")

# Usage errors: 2.
run_export(2 ${FIXTURES}/house.dxf --handle FFFF -o ${WORK}/x.wrl)
expect_in("${err}" "no object of the drawing has the handle \"FFFF\"")
run_export(2 ${FIXTURES}/house.dxf --layer NOPE* -o ${WORK}/x.wrl)
expect_in("${err}" "no layer of the drawing matches \"NOPE*\"")
run_export(2 ${FIXTURES}/house.dxf --scene spiral)
expect_in("${err}" "unknown scene")
run_export(2 ${FIXTURES}/house.dxf -o)
expect_in("${err}" "missing value after '-o'")

# Drawings that cannot be read: 2, with the file named.
run_export(2 ${FIXTURES}/letter.dxf -o ${WORK}/x.wrl)
expect_in("${err}" "letter.dxf, line 1: ")
run_export(2 ${WORK}/missing.dxf -o ${WORK}/x.wrl)
expect_in("${err}" "missing.dxf: no such file")

# A damaged drawing is read as far as it goes: each fault named by file and line, and what could
# be read is exported (here a face cut off before its corners, so the file has no shapes).
run_export(0 ${FIXTURES}/damaged.dxf -o ${WORK}/damaged.wrl)
expect_in("${err}" "damaged.dxf, line 83: invalid group code")
expect_in("${err}" "1 selected entity without faces: 1 AcDbFace")
expect_valid_vrml(${WORK}/damaged.wrl)
file(REMOVE ${WORK}/damaged.wrl)

# Regression: 65 blocks each inserting the previous one twice (9 KB) made half a million problem
# lines; the first ones are shown, the rest counted by kind.
execute_process(COMMAND ${LUMORA} info ${FIXTURES}/doubling.dxf RESULT_VARIABLE status
  OUTPUT_VARIABLE info ERROR_VARIABLE info_err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lumora info doubling.dxf: exit ${status}\n${info_err}")
endif()
string(LENGTH "${info}" info_size)
if(info_size GREATER 50000)
  message(FATAL_ERROR "lumora info doubling.dxf printed ${info_size} bytes")
endif()
expect_in("${info}" " of them: AcDbBlockReference: blocks nested more than # deep; block \"…\" is left out\n")
# Regression: centred on the extents, the same drawing measured every one of 2^64 paths; each
# block is now measured once per level.
file(WRITE ${WORK}/extents.reg "Windows Registry Editor Version 5.00\n\n"
  "[HKEY_CURRENT_USER\\Software\\Morvel\\Lumora\\3.0\\Settings]\n"
  "\"TransformationType\"=dword:00000002\n")
set(ENV{LUMORA_REGISTRY} ${WORK}/extents.reg)
run_export(0 ${FIXTURES}/doubling.dxf -o ${WORK}/doubling.wrl)
set(ENV{LUMORA_REGISTRY} ${WORK}/registry.reg)
expect_valid_vrml(${WORK}/doubling.wrl)
expect_in("${err}" " of them: AcDbBlockReference: blocks nested more than # deep")
file(REMOVE ${WORK}/doubling.wrl)

# Nothing to export: 1.
run_export(1 ${FIXTURES}/empty.dxf -o ${WORK}/x.wrl)
expect_in("${err}" "nothing to export")
run_export(1 ${FIXTURES}/house.dxf --handle 11 -o ${WORK}/x.wrl)
expect_in("${err}" "Error while converting entity. Entity handle: 11")
expect_in("${err}" "no selected object is an entity")

# Targets that cannot be written: 1, with the module's message and the reason.
set(failed "VRML Export: The VRML file could not be written completely.")
run_export(1 ${FIXTURES}/house.dxf -o ${WORK}/no/such/folder/x.wrl)
expect_in("${err}" "${failed}")
expect_in("${err}" "the folder does not exist")
run_export(1 ${FIXTURES}/house.dxf -o ${WORK})
expect_in("${err}" "${failed}")
expect_in("${err}" "it is a folder")
run_export(1 ${FIXTURES}/house.dxf -o /dev/full)
expect_in("${err}" "${failed}")
expect_in("${err}" "not a regular file")
if(EXISTS ${WORK}/x.wrl)
  message(FATAL_ERROR "a failed export left a file")
endif()

# A folder that may not be written (meaningless for root, who may write anywhere).
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT uid STREQUAL "0")
  file(MAKE_DIRECTORY ${WORK}/locked)
  file(CHMOD ${WORK}/locked PERMISSIONS OWNER_READ OWNER_EXECUTE)
  run_export(1 ${FIXTURES}/house.dxf -o ${WORK}/locked/x.wrl)
  expect_in("${err}" "the folder is not writable")
  file(CHMOD ${WORK}/locked PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endif()

# Every run saved the settings it loaded.
file(READ ${WORK}/registry.reg settings)
expect_in("${settings}" "\"EntityPrefix\"=\"KEEP\"")

# A drawing that is no regular file is refused at once (opening a FIFO for reading waited for a
# writer for ever).
execute_process(COMMAND mkfifo ${WORK}/pipe.dxf)
foreach(command info export)
  execute_process(COMMAND ${LUMORA} ${command} ${WORK}/pipe.dxf TIMEOUT 20
    RESULT_VARIABLE status ERROR_VARIABLE pipe_err)
  if(NOT status EQUAL 2)
    message(FATAL_ERROR "lumora ${command} on a FIFO: exit ${status}, expected 2\n${pipe_err}")
  endif()
  expect_in("${pipe_err}" "pipe.dxf: not a regular file")
endforeach()

# The drawing is never its own target, also through a link or another name: 1, the drawing kept.
configure_file(${FIXTURES}/house.dxf ${WORK}/self.dxf COPYONLY)
file(CREATE_LINK ${WORK}/self.dxf ${WORK}/self-link.dxf SYMBOLIC)
foreach(target ${WORK}/self.dxf ${WORK}/self-link.dxf ${WORK}/./self.dxf)
  run_export(1 ${WORK}/self.dxf -o ${target})
  expect_in("${err}" "it is the drawing being exported")
endforeach()
run_export(1 ${WORK}/self-link.dxf -o ${WORK}/self.dxf)
file(READ ${WORK}/self.dxf kept)
file(READ ${FIXTURES}/house.dxf original)
if(NOT kept STREQUAL original)
  message(FATAL_ERROR "the drawing was replaced by its scene")
endif()

# A stair scene of a drawing without stair parts says so instead of counting shapes it did not
# write.
run_export(0 ${FIXTURES}/house.dxf --scene stair -o ${WORK}/no-stair.wrl)
expect_in("${err}" "nothing matched: no entity with faces lies on a stair part layer")
expect_not_in("${err}" "exported 2 entities")
expect_valid_vrml(${WORK}/no-stair.wrl)
