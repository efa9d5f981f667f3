// The glTF document the writer makes of a scene filled by hand: its tree, names, placement,
// materials and links, read back with the JSON library.
#include <cstring>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "formats/CstImpStreamGltf.h"
#include "vrml/WriterTestSupport.h"

using namespace writer_test;
using Json = nlohmann::json;

namespace
{
// GoogleTest must know its environments before RUN_ALL_TESTS, so the registration runs as the
// initializer of this constant. GoogleTest owns the object from then on; nothing here may delete
// it.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new PreferencesEnvironment);

class GltfWriterTest : public WriterTest
{
  protected:
    // The JSON chunk of the .glb the writer makes.
    Json writeGlb(CstImpStreamGltf& writer)
    {
        const fs::path file = path("scene.glb");
        // EXPECT, because GoogleTest's ASSERT macros return without a value and do not compile in
        // a function that returns Json.
        EXPECT_TRUE(writer.write(file.wstring().c_str()));
        const std::string bytes = readFile(file);
        // A .glb opens with a 12-byte header, then the first chunk's 4-byte length and 4-byte
        // type: the length sits at offset 12 and the JSON text starts at 20.
        std::uint32_t jsonLength = 0;
        std::memcpy(&jsonLength, bytes.data() + 12, 4);
        return Json::parse(bytes.substr(20, jsonLength));
    }
};

TEST_F(GltfWriterTest, LayersEntitiesAndPrimitivesFollowTheVrmlTree)
{
    CstImpStreamGlb writer;
    writer.setModelName(L"Plan");
    writer.adoptMesh(makeMesh(L"Wall 1", L"Walls", {triangle(0), triangle(2, 0x00FF00)}));
    writer.adoptMesh(makeMesh(L"Door", L"doors", {triangle(5)}));
    writer.adoptMesh(makeMesh(L"Nothing", L"Walls", {}));
    CstImpStreamGltf::AnchorInfo link{L"https://example.org/a\"b", L"the door"};
    // Index 1 is the Door, adopted second. The quotation mark in its address shows that the JSON
    // text is escaped and reads back unchanged.
    writer.setAnchor(writer.meshAt(1), link);
    const Json gltf = writeGlb(writer);

    const Json& nodes = gltf["nodes"];
    // glTF links its records by array index, so each step down the tree looks the number up in
    // "nodes".
    const Json& root = nodes[gltf["scenes"][0]["nodes"][0].get<std::size_t>()];
    EXPECT_EQ(root["name"], "Plan");
    // Layers sorted without regard to case, as in the VRML file; the empty mesh is left out.
    ASSERT_EQ(root["children"].size(), 2u);
    const Json& doors = nodes[root["children"][0].get<std::size_t>()];
    const Json& walls = nodes[root["children"][1].get<std::size_t>()];
    EXPECT_EQ(doors["name"], "ACAD_doors");
    EXPECT_EQ(walls["name"], "ACAD_Walls");
    ASSERT_EQ(walls["children"].size(), 1u);
    const Json& wall = nodes[walls["children"][0].get<std::size_t>()];
    EXPECT_EQ(wall["name"], "Wall_1");
    EXPECT_EQ(gltf["meshes"][wall["mesh"].get<std::size_t>()]["primitives"].size(), 2u)
        << "one primitive per material";
    const Json& door = nodes[doors["children"][0].get<std::size_t>()];
    EXPECT_EQ(door["extras"]["url"], "https://example.org/a\"b");
    EXPECT_EQ(door["extras"]["description"], "the door");
    // Three triangles but two materials: the Door's triangle and the first one of Wall 1 share the
    // default colour.
    EXPECT_EQ(gltf["materials"].size(), 2u);
    EXPECT_EQ(writer.triangleCount(), 3u);
}

TEST_F(GltfWriterTest, ZUpIsTurnedAtTheRootWhichHoldsTheFarCentreInDoublePrecision)
{
    CstImpStreamGlb writer;
    // Near 6,000,000 neighbouring float32 values lie 0.5 apart, so offsets of 0.001 and 0.003
    // survive only if the centre is taken out in double precision first.
    const double far = 6.0e6;
    writer.adoptMesh(makeMesh(
        L"Far", L"0", {{{{far, far, 100}, {far + 0.001, far, 100}, {far, far + 0.003, 100}}}}));
    const Json gltf = writeGlb(writer);
    const Json& root = gltf["nodes"][gltf["scenes"][0]["nodes"][0].get<std::size_t>()];
    // The quaternion is stored x, y, z, w: a turn of -90 degrees about X gives sin(-45) = -0.7071
    // for x and cos(-45) = 0.7071 for w.
    EXPECT_NEAR(root["rotation"][0].get<double>(), -0.70710678, 1e-8);
    EXPECT_NEAR(root["rotation"][3].get<double>(), 0.70710678, 1e-8);
    // The drawing's (x, y, z) is glTF's (x, z, -y).
    EXPECT_DOUBLE_EQ(root["translation"][0].get<double>(), far + 0.0005);
    EXPECT_DOUBLE_EQ(root["translation"][1].get<double>(), 100.0);
    EXPECT_DOUBLE_EQ(root["translation"][2].get<double>(), -(far + 0.0015));
    // The positions stay in the drawing's axes, since the root's rotation turns them: index 1 is
    // still the drawing's y, whose range far to far + 0.003 becomes -0.0015 to 0.0015 about the
    // centre.
    const Json& positions = gltf["accessors"][0];
    EXPECT_NEAR(positions["max"][0].get<double>(), 0.0005, 1e-9) << "millimetres kept";
    EXPECT_NEAR(positions["min"][1].get<double>(), -0.0015, 1e-9);
}

TEST_F(GltfWriterTest, MaterialValuesMapToMetallicRoughness)
{
    MaterialData glass;
    glass.setDiffuseColor(0x0000FF); // red
    glass.setEmissiveColor(0x00FF00);
    glass.setTransparency(0.25);
    glass.setShininess(0.75);
    auto* mesh = new CMesh;
    mesh->setName(L"Glass");
    mesh->setLayer(L"0");
    AcArray<AcGePoint3d> corners;
    corners.append({0, 0, 0});
    corners.append({1, 0, 0});
    corners.append({0, 1, 0});
    mesh->addPolygon(corners, glass);
    CstImpStreamGlb writer;
    writer.adoptMesh(mesh);
    const Json material = writeGlb(writer)["materials"][0];
    const Json& pbr = material["pbrMetallicRoughness"];
    // Alpha is 1 - transparency = 0.75, and the roughness below is 1 - shininess = 0.25.
    EXPECT_EQ(pbr["baseColorFactor"], Json::array({1.0, 0.0, 0.0, 0.75}));
    EXPECT_DOUBLE_EQ(pbr["roughnessFactor"].get<double>(), 0.25);
    EXPECT_DOUBLE_EQ(pbr["metallicFactor"].get<double>(), 0.0);
    EXPECT_EQ(material["emissiveFactor"], Json::array({0.0, 1.0, 0.0}));
    // glTF's default alpha mode, OPAQUE, ignores the alpha value, so a transparent material has to
    // name BLEND.
    EXPECT_EQ(material["alphaMode"], "BLEND");
    EXPECT_EQ(material["doubleSided"], true);
}

TEST_F(GltfWriterTest, SeparateJsonNamesItsBufferBesideItAndAFailedWriteKeepsTheFormerFiles)
{
    CstImpStreamGltf writer;
    writer.adoptMesh(makeMesh(L"A", L"0", {triangle(0)}));
    const fs::path file = path("my plan.gltf");
    ASSERT_TRUE(writer.write(file.wstring().c_str()));
    const Json gltf = Json::parse(readFile(file));
    // The uri is percent-encoded, while the file on disk keeps the space in its name.
    EXPECT_EQ(gltf["buffers"][0]["uri"], "my%20plan.bin");
    EXPECT_EQ(fs::file_size(path("my plan.bin")),
              gltf["buffers"][0]["byteLength"].get<std::size_t>());

    const fs::path missing = path("no-folder") / "plan.gltf";
    EXPECT_FALSE(writer.write(missing.wstring().c_str()));
    EXPECT_FALSE(fs::exists(missing));
    CstImpStreamGlb empty;
    EXPECT_FALSE(empty.write(path("empty.glb").wstring().c_str())) << "no meshes, no file";
    EXPECT_FALSE(fs::exists(path("empty.glb")));
}
} // namespace
