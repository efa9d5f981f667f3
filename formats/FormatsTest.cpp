/*
 * Tests the format lookups, the triangulation of meshes, the escaping of drawing text and the byte
 * layout of a .glb file. The geometry tests share a fixture that turns corner lists into mesh
 * polygons and builds a TriangleGeometry from them; the others call free functions directly. The
 * expected values are small enough to be worked out by hand.
 */
#include <cstring>
#include <gtest/gtest.h>

#include "formats/CstImpStreamGltf.h"
#include "formats/CstImpStreamX3d.h"
#include "formats/ExportFormat.h"
#include "formats/GltfDocument.h"
#include "formats/TriangleGeometry.h"
#include "model/CMesh.h"
#include "model/MaterialManager.h"

namespace
{
TEST(ExportFormat, TheExtensionPicksTheFormatAndUnknownNamesStayVrml)
{
    // The upper-case entries check the folding. The last path has .glb only in its folder, which
    // must not count.
    const struct
    {
        const wchar_t* path;
        ExportFormat format;
    } cases[] = {
        {L"/a/plan.wrl", ExportFormat::kVrml},      {L"/a/plan", ExportFormat::kVrml},
        {L"/a/plan.txt", ExportFormat::kVrml},      {L"/a/plan.x3dv", ExportFormat::kX3dClassic},
        {L"/a/P.X3DVZ", ExportFormat::kX3dClassic}, {L"/a/plan.x3d", ExportFormat::kX3dXml},
        {L"/a/plan.x3dz", ExportFormat::kX3dXml},   {L"/a/plan.GLB", ExportFormat::kGlb},
        {L"/a/plan.gltf", ExportFormat::kGltf},     {L"/a.glb/plan.wrl", ExportFormat::kVrml},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exportFormatOfPath(c.path), c.format)
            << std::string(c.path, c.path + wcslen(c.path));
    EXPECT_EQ(exportFormatNamed("GLB"), ExportFormat::kGlb);
    EXPECT_EQ(exportFormatNamed("x3dv"), ExportFormat::kX3dClassic);
    EXPECT_FALSE(exportFormatNamed("obj").has_value());
    EXPECT_EQ(exportFormatNames(), "vrml|x3dv|x3d|glb|gltf");
}

// The material manager exists from before each test's body until after it. gtest makes a new
// fixture object per test, so no polygon carries over to the next.
class TriangleGeometryTest : public ::testing::Test
{
  protected:
    void SetUp() override { createMaterialManager(); }
    void TearDown() override { destroyMaterialManager(); }

    void addFace(std::initializer_list<AcGePoint3d> corners)
    {
        AcArray<AcGePoint3d> points;
        for (const AcGePoint3d& p : corners)
            points.append(p);
        mesh.addPolygon(points, MaterialData{});
    }
    std::vector<const CPolygon*> faces() const
    {
        return {mesh.polygons.begin(), mesh.polygons.end()};
    }

    CMesh mesh;
    TriangleGeometry geometry;
};

TEST_F(TriangleGeometryTest, ANonConvexFaceIsCutIntoTrianglesInsideItsOutline)
{
    // An L: a fan from the first corner would cover the notch.
    addFace({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}});
    geometry.build(mesh, faces(), 0.0, AcGePoint3d{0, 0, 0});
    ASSERT_EQ(geometry.indices.size(), 4u * 3);
    double area = 0.0;
    for (std::size_t t = 0; t < geometry.indices.size(); t += 3)
    {
        const float* a = &geometry.positions[geometry.indices[t] * 3];
        const float* b = &geometry.positions[geometry.indices[t + 1] * 3];
        const float* c = &geometry.positions[geometry.indices[t + 2] * 3];
        // The cross product's z is twice the signed area, positive when the triangle turns
        // counterclockwise like the outline.
        const double z = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
        EXPECT_GE(z, 0.0) << "no triangle turns against the face";
        area += z / 2;
    }
    // The L is a 2 by 1 bar with a 1 by 1 square on it, 2 + 1 = 3; covering the notch as well
    // would give 4.
    EXPECT_DOUBLE_EQ(area, 3.0);
}

TEST_F(TriangleGeometryTest, NormalsAreSharedWithinTheCreaseAngleAndSplitBeyondIt)
{
    // Two squares folded 90 degrees along the edge x = 1.
    addFace({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    addFace({{1, 0, 0}, {1, 0, 1}, {1, 1, 1}, {1, 1, 0}});
    // The fold is about 1.571 radians. A crease angle of 0.5 lies below it, so the 4 + 4 corners
    // stay apart; 1.6 lies above it, so the two edge corners merge and leave 6. The second build
    // reuses the object and must therefore start from nothing.
    geometry.build(mesh, faces(), 0.5, AcGePoint3d{0, 0, 0});
    EXPECT_EQ(geometry.positions.size() / 3, 8u) << "the edge's corners are split";
    geometry.build(mesh, faces(), 1.6, AcGePoint3d{0, 0, 0});
    EXPECT_EQ(geometry.positions.size() / 3, 6u) << "the edge's corners are shared";
    EXPECT_EQ(geometry.indices.size(), 4u * 3);
    for (std::size_t i = 0; i < geometry.normals.size(); i += 3)
    {
        const float* n = &geometry.normals[i];
        EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0, 1e-6);
    }
}

TEST_F(TriangleGeometryTest, AFarDrawingKeepsMillimetresRelativeToTheOrigin)
{
    // A float near 6 million steps by 0.5, so 0.001 survives only if the origin is subtracted in
    // double precision before narrowing.
    const double far = 6.0e6;
    addFace({{far, far, 0}, {far + 0.001, far, 0}, {far + 0.001, far + 0.001, 0}});
    geometry.build(mesh, faces(), 0.0, AcGePoint3d{far, far, 0});
    EXPECT_NEAR(geometry.positions[3], 0.001, 1e-9);
    EXPECT_NEAR(geometry.maximum[1], 0.001, 1e-9);
    EXPECT_EQ(geometry.minimum[0], 0.0f);
}

TEST_F(TriangleGeometryTest, FacesWithoutThreeCornersGiveNoTriangles)
{
    addFace({{0, 0, 0}, {1, 0, 0}});
    addFace({});
    geometry.build(mesh, faces(), 0.0, AcGePoint3d{0, 0, 0});
    EXPECT_TRUE(geometry.indices.empty());
    EXPECT_TRUE(geometry.positions.empty());
}

TEST(X3dText, DrawingTextIsEscapedForXmlAndX3dStrings)
{
    // The literal is split after \x01 because the hex escape would otherwise take in the following
    // d. That character must vanish, since XML 1.0 cannot hold it, while the tab stays.
    EXPECT_EQ(xmlEscaped("a<b>&\"c'\x01"
                         "d\te"),
              "a&lt;b&gt;&amp;&quot;c&apos;d\te");
    EXPECT_EQ(x3dStringValue("say \"hi\" \\ <x>"),
              "&quot;say \\&quot;hi\\&quot; \\\\ &lt;x&gt;&quot;");
}

TEST(GlbFile, ChunksArePaddedToFourBytesAndTheLengthsAddUp)
{
    std::deque<std::string> storage;
    std::string file;
    for (const std::string_view piece :
         glbPieces({"{\"a\":", "1}"}, {std::string_view("\x01\x02\x03\x04\x05", 5)}, storage))
        file += piece;
    // The header takes 12 bytes and each chunk 8 + 8, 44 in all. The JSON text starts at 20, the
    // binary chunk's length is at 28 and its 5 bytes start at 36, so the zeros fill 41 to 43.
    ASSERT_EQ(file.size() % 4, 0u);
    auto word = [&file](std::size_t at)
    {
        std::uint32_t value = 0;
        std::memcpy(&value, file.data() + at, 4);
        return value;
    };
    EXPECT_EQ(file.substr(0, 4), "glTF");
    EXPECT_EQ(word(4), 2u);
    EXPECT_EQ(word(8), file.size());
    EXPECT_EQ(word(12), 8u); // 7 bytes of JSON and one blank
    EXPECT_EQ(file.substr(16, 4), "JSON");
    EXPECT_EQ(file[27], ' ');
    EXPECT_EQ(word(28), 8u);
    EXPECT_EQ(file.substr(32, 4), std::string("BIN\0", 4));
    EXPECT_EQ(file.substr(41, 3), std::string(3, '\0'));
}
} // namespace
