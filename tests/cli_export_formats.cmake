# `lumora export` in the other formats: the extension picks the writer, --format overrides it,
# the summary names the format, and a VRML export stays byte for byte what --format vrml writes.
include(${FIXTURES}/ExportTestSupport.cmake)
fresh_work()
set(ENV{LUMORA_REGISTRY} ${WORK}/registry.reg)

# Every format's summary counts what the VRML file of the scene holds.
run_export(0 ${FIXTURES}/house.dxf -o ${WORK}/plan.wrl)
string(REGEX MATCH "exported [^;]*;" vrml_counts "${err}")
run_export(0 ${FIXTURES}/house.dxf -o ${WORK}/plan.glb)
expect_in("${err}" "of glTF 2.0 binary in")
expect_in("${err}" "${vrml_counts}")
file(READ ${WORK}/plan.glb magic LIMIT 4)
expect_in("${magic}" "glTF")

run_export(0 ${FIXTURES}/house.dxf -o ${WORK}/plan.gltf)
expect_in("${err}" "of glTF 2.0 with .bin in")
file(READ ${WORK}/plan.gltf json)
expect_in("${json}" "\"uri\":\"plan.bin\"")
if(NOT EXISTS ${WORK}/plan.bin)
  message(FATAL_ERROR "no plan.bin beside plan.gltf")
endif()

run_export(0 ${FIXTURES}/house.dxf -o ${WORK}/plan.x3dv)
expect_in("${err}" "of X3D classic in")
file(READ ${WORK}/plan.x3dv classic)
expect_in("${classic}" "#X3D V3.3 utf8\nPROFILE Immersive\n")

run_export(0 ${FIXTURES}/house.dxf -o ${WORK}/plan.x3d)
expect_in("${err}" "of X3D XML in")
expect_in("${err}" "${vrml_counts}")
file(READ ${WORK}/plan.x3d xml)
expect_in("${xml}" "<X3D profile=\"Immersive\" version=\"3.3\"")

# Compressed X3D takes the compressed extension; compressed VRML keeps its name.
run_export(0 ${FIXTURES}/house.dxf -o ${WORK}/packed.x3dv --option compression=1)
expect_in("${err}" "of X3D classic in")
if(NOT EXISTS ${WORK}/packed.x3dvz OR EXISTS ${WORK}/packed.x3dv)
  message(FATAL_ERROR "a compressed .x3dv is not written as .x3dvz")
endif()

# --format wins over the extension; the default name takes the format's extension.
run_export(0 ${FIXTURES}/house.dxf -o ${WORK}/named.wrl --format glb)
file(READ ${WORK}/named.wrl magic LIMIT 4)
expect_in("${magic}" "glTF")
run_export(0 ${FIXTURES}/house.dxf -o ${WORK}/vrml.glb --format vrml)
run_export(0 ${FIXTURES}/house.dxf -o ${WORK}/vrml.wrl)
expect_in("${err}" "of VRML 2.0 in")
file(READ ${WORK}/vrml.glb forced)
file(READ ${WORK}/vrml.wrl plain)
string(REGEX REPLACE "# Date: [^\n]*" "" forced "${forced}")
string(REGEX REPLACE "# Date: [^\n]*" "" plain "${plain}")
if(NOT forced STREQUAL plain)
  message(FATAL_ERROR "--format vrml writes another file than a .wrl name")
endif()
configure_file(${FIXTURES}/house.dxf ${WORK}/default.dxf COPYONLY)
run_export(0 ${WORK}/default.dxf --format x3d)
if(NOT EXISTS ${WORK}/default.x3d)
  message(FATAL_ERROR "the default name does not take the format's extension")
endif()

# Usage errors: an unknown format, a stair scene in another format.
run_export(2 ${FIXTURES}/house.dxf -o ${WORK}/bad.glb --format obj)
expect_in("${err}" "unknown format (vrml|x3dv|x3d|glb|gltf are known): 'obj'")
run_export(2 ${FIXTURES}/house.dxf -o ${WORK}/stair.glb --scene stair)
expect_in("${err}" "--scene stair writes VRML only")
if(EXISTS ${WORK}/bad.glb OR EXISTS ${WORK}/stair.glb)
  message(FATAL_ERROR "a refused export left a file")
endif()
