/*
 * Exercises CMesh through its public calls: which corners merge into one vertex, in what order
 * materials are listed, and how names and layers are stored. Faces are written as brace lists,
 * added to a mesh and read back from its fields as index lists. The expected indices follow from
 * the order of the calls, since vertices, and materials in a new table, are numbered as they first
 * appear. The fixture therefore gives each of its tests a new process-wide table. The point
 * tolerance is global too, and a test that changes it must put it back.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "host/ge/AcGeTol.h"
#include "model/CMesh.h"
#include "model/MaterialManager.h"

namespace
{
AcArray<AcGePoint3d> face(std::initializer_list<AcGePoint3d> corners)
{
    AcArray<AcGePoint3d> points;
    for (const auto& p : corners)
        points.append(p);
    return points;
}

std::vector<int> cornersOf(const CPolygon* polygon)
{
    return {polygon->vertexIndices.begin(), polygon->vertexIndices.end()};
}

std::vector<int> listOf(const AcArray<int>& list)
{
    return {list.begin(), list.end()};
}

MaterialData material(COLORREF diffuse)
{
    MaterialData m;
    m.setDiffuseColor(diffuse);
    return m;
}

// A COLORREF has red in its low byte, so 0x0000FF is red and 0xFF0000 blue.
const MaterialData kRed = material(0x0000FF);
const MaterialData kBlue = material(0xFF0000);
// Distances below are multiples of this; they mean what they say only while it equals the host's
// point tolerance in force.
constexpr double kTol = 1e-10;

// The mesh member is constructed before SetUp and destroyed after TearDown, so neither its
// constructor nor its destructor may need the material table.
class MeshTest : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_TRUE(createMaterialManager()); }
    void TearDown() override { destroyMaterialManager(); }
    CMesh mesh;
};
} // namespace

TEST_F(MeshTest, TrianglesSharingAnEdgeShareTheirVertices)
{
    mesh.addPolygon(face({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), kRed);
    // (1,0,0) finds vertex 1, (1,1,0) is new and becomes 3, and the last corner, half a tolerance
    // above vertex 2, takes 2.
    mesh.addPolygon(face({{1, 0, 0}, {1, 1, 0}, {0, 1, 0 + kTol / 2}}), kRed);
    EXPECT_EQ(mesh.vertices.length(), 4);
    EXPECT_EQ(cornersOf(mesh.polygons[1]), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(mesh.vertices[2].z, 0.0) << "a merged corner keeps the stored point";
}

TEST_F(MeshTest, ACornerNearTwoStoredVerticesTakesTheFirst)
{
    // Stored 1.5 tolerances apart, so both stay; the corner between them is within reach of each.
    mesh.addPolygon(face({{5, 0, 0}, {5 + 1.5 * kTol, 0, 0}}), kRed);
    ASSERT_EQ(mesh.vertices.length(), 2);
    // The first corner is 0.75 tolerances from both vertices and takes 0; the second is 1.4 from
    // vertex 0 and 0.1 from vertex 1, so only 1 is in reach.
    mesh.addPolygon(face({{5 + 0.75 * kTol, 0, 0}, {5 + 1.4 * kTol, 0, 0}}), kRed);
    EXPECT_EQ(cornersOf(mesh.polygons[1]), (std::vector<int>{0, 1}));
}

TEST_F(MeshTest, MaterialsAreListedOnceInOrderOfFirstUse)
{
    for (int i = 0; i < 10; ++i)
        mesh.addPolygon(face({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), kRed);
    EXPECT_EQ(mesh.materials.length(), 1);

    CMesh other;
    // The ten faces above put red at table index 0, so blue gets 1. The list belongs to the mesh
    // and starts empty, hence blue first.
    other.addPolygon(face({}), kBlue);
    other.addPolygon(face({}), kRed);
    other.addPolygon(face({}), kBlue);
    EXPECT_EQ(listOf(other.materials), (std::vector<int>{1, 0}))
        << "blue was added to the table second";
    EXPECT_EQ(other.polygons[2]->materialIndex, 1);
    EXPECT_EQ(materialManager()->size(), 2) << "faces find their material in the table";
}

// A part of the drawing captured on a thread of its own numbers materials in its own table, which
// tells apart what differs at all; entered into the process-wide table afterwards, two of them
// may become one.
TEST_F(MeshTest, MaterialsOfAThreadsTableRenumberIntoTheProcessTable)
{
    MaterialData nearlyRed = kRed;
    nearlyRed.setShininess(kRed.shininess() + 1e-13);
    MaterialManager partTable(MaterialManager::Matching::kIdentical);
    {
        const ThreadMaterialTable scope(partTable);
        // In the part's table blue becomes 0, red 1 and the near red 2.
        mesh.addPolygon(face({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), kBlue);
        mesh.addPolygon(face({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}), kRed);
        mesh.addPolygon(face({{0, 0, 0}, {0, 1, 0}, {0, 0, 1}}), nearlyRed);
        mesh.addWire(std::vector<AcGePoint3d>{{0, 0, 0}, {2, 2, 2}},
                     mesh.materialIndexOf(nearlyRed));
    }
    EXPECT_EQ(partTable.size(), 3) << "identical only: the near red is a material of its own";
    EXPECT_EQ(materialManager()->size(), 0) << "the process table is untouched meanwhile";

    ASSERT_EQ(materialManager()->add(kRed), 0);
    ASSERT_EQ(materialManager()->add(kBlue), 1);
    // The process table has red at 0 and blue at 1, so the map sends 0 to 1 and both 1 and 2 to 0.
    // The mesh's list goes from 0, 1, 2 to 1, 0, 0, and the repeat is dropped.
    mesh.renumberMaterials(std::vector<int>{1, 0, 0});
    EXPECT_EQ(listOf(mesh.materials), (std::vector<int>{1, 0})) << "first use kept, twins merged";
    EXPECT_EQ(mesh.polygons[0]->materialIndex, 1);
    EXPECT_EQ(mesh.polygons[2]->materialIndex, 0);
    ASSERT_NE(mesh.flat(), nullptr);
    EXPECT_EQ(mesh.flat()->wires[0].materialIndex, 0);
    EXPECT_EQ(mesh.flat()->materials, (std::vector<int>{0}));
}

TEST_F(MeshTest, AFaceWithoutCornersStillRegistersItsMaterial)
{
    mesh.addPolygon(face({}), kBlue);
    ASSERT_EQ(mesh.polygons.length(), 1);
    EXPECT_EQ(mesh.polygons[0]->vertexIndices.length(), 0);
    EXPECT_EQ(mesh.vertices.length(), 0);
    EXPECT_EQ(listOf(mesh.materials), (std::vector<int>{0}));
}

TEST_F(MeshTest, TheSamePointTwiceInOneFaceIsOneVertex)
{
    mesh.addPolygon(face({{1, 2, 3}, {4, 5, 6}, {1, 2, 3}}), kRed);
    EXPECT_EQ(mesh.vertices.length(), 2);
    EXPECT_EQ(cornersOf(mesh.polygons[0]), (std::vector<int>{0, 1, 0}));
}

TEST_F(MeshTest, ANewMeshIsEmpty)
{
    EXPECT_EQ(mesh.polygons.length(), 0);
    EXPECT_EQ(mesh.materials.length(), 0);
    EXPECT_EQ(mesh.vertices.length(), 0);
    EXPECT_TRUE(mesh.name.empty());
    EXPECT_TRUE(mesh.layer.empty());
    mesh.setName(L"ACAD_3DSOLID_1F");
    mesh.setLayer(nullptr);
    EXPECT_EQ(mesh.name, L"ACAD_3DSOLID_1F");
    EXPECT_TRUE(mesh.layer.empty());
}

TEST(MeshText, NamesAndLayersKeepEveryCharacter)
{
    // Names are stored narrow when they are ASCII and wide otherwise; layers once per text.
    const std::wstring texts[] = {L"", L"ACAD_0_AcDbFace_1F", L"Etage \u00e9 \u4e2d \U0001F600",
                                  L"x"};
    for (const std::wstring& text : texts)
    {
        CMesh first;
        CMesh second;
        first.setName(text.c_str());
        first.setLayer(text.c_str());
        second.setLayer(text.c_str());
        EXPECT_EQ(first.name.str(), text);
        EXPECT_EQ(first.name, text);
        EXPECT_EQ(first.name.size(), text.size());
        EXPECT_EQ(first.layer.str(), text);
        // Compares two pointers, not the characters: equal layers of two living meshes must share
        // one stored text.
        EXPECT_EQ(first.layer.c_str(), second.layer.c_str()) << "one stored copy for equal layers";
        CCompactText copy = first.name;
        EXPECT_EQ(copy.str(), text);
    }
    CMesh mesh;
    mesh.setName(L"ab");
    EXPECT_FALSE(mesh.name == L"abc");
    EXPECT_FALSE(mesh.name == L"a\u00e9");
    mesh.setLayer(L"Walls");
    mesh.setLayer(L"Doors");
    EXPECT_EQ(mesh.layer, L"Doors");
}

struct MergeCase
{
    const char* why;
    std::vector<AcGePoint3d> corners;
    std::vector<int> indices;
    double tolerance = kTol;
};

// Each row forms one face in a mesh of its own. Some distances are chosen for their arithmetic:
// the neighbour of 1e20 is 16384 away, the square of 2e-200 underflows to zero, and 0.0625 is a
// power of two whose square is exact, so rounding cannot blur a distance equal to the tolerance.
// With an infinite tolerance even the infinite corner takes vertex 0.
const MergeCase kMergeCases[] = {
    {.why = "NaN equals nothing: each NaN corner is a new vertex",
     .corners = {{NAN, 0, 0}, {NAN, 0, 0}, {0, 0, 0}},
     .indices = {0, 1, 2}},
    {.why = "an infinite corner is never merged, not even with itself",
     .corners = {{INFINITY, 0, 0}, {INFINITY, 0, 0}},
     .indices = {0, 1}},
    {.why = "huge equal coordinates merge",
     .corners = {{1e300, -1e300, DBL_MAX}, {1e300, -1e300, DBL_MAX}},
     .indices = {0, 0}},
    {.why = "huge coordinates of opposite sign stay apart (their difference overflows)",
     .corners = {{DBL_MAX, 0, 0}, {-DBL_MAX, 0, 0}},
     .indices = {0, 1}},
    {.why = "neighbouring huge doubles are far apart",
     .corners = {{1e20, 0, 0}, {std::nextafter(1e20, 0.0), 0, 0}},
     .indices = {0, 1}},
    {.why = "both zeros are one point",
     .corners = {{-0.0, 0.0, -0.0}, {0.0, -0.0, 0.0}},
     .indices = {0, 0}},
    {.why = "points closer than any square can tell compare equal",
     .corners = {{1e-200, 0, 0}, {-1e-200, 0, 0}},
     .indices = {0, 0}},
    {.why = "exactly the tolerance apart is still equal",
     .corners = {{0, 0, 0}, {0, 0, 0.0625}},
     .indices = {0, 0},
     .tolerance = 0.0625},
    {.why = "a tolerance of zero merges only points at distance zero",
     .corners = {{1, 1, 1}, {1, 1, std::nextafter(1.0, 2.0)}, {1, 1, 1}},
     .indices = {0, 1, 0},
     .tolerance = 0.0},
    {.why = "a negative tolerance merges nothing",
     .corners = {{1, 1, 1}, {1, 1, 1}},
     .indices = {0, 1},
     .tolerance = -1.0},
    {.why = "a NaN tolerance merges nothing",
     .corners = {{1, 1, 1}, {1, 1, 1}},
     .indices = {0, 1},
     .tolerance = NAN},
    {.why = "an infinite tolerance merges every finite point into the first",
     .corners = {{1, 1, 1}, {-1e300, 5, 1e300}, {INFINITY, 0, 0}},
     .indices = {0, 0, 0},
     .tolerance = INFINITY},
};

TEST_F(MeshTest, MergingEdgeCasesMatchAFirstMatchScan)
{
    // The tolerance is process-wide, and other tests count on the old value. The loop checks with
    // EXPECT, which does not return early, so the restoring line below is reached even when a row
    // fails.
    const double saved = AcGeContext::gTol.equalPoint();
    for (const auto& c : kMergeCases)
    {
        AcGeContext::gTol.setEqualPoint(c.tolerance);
        CMesh m;
        AcArray<AcGePoint3d> points;
        for (const auto& p : c.corners)
            points.append(p);
        m.addPolygon(points, kRed);
        EXPECT_EQ(cornersOf(m.polygons[0]), c.indices) << c.why;
    }
    AcGeContext::gTol.setEqualPoint(saved);
}

TEST_F(MeshTest, TheMeshOwnVertexListAsCornersIsSafe)
{
    mesh.addPolygon(face({{0, 0, 0}, {NAN, 0, 0}}), kRed);
    // The count of 2 is taken before the list grows. The origin finds vertex 0 and the NaN corner
    // is appended as 2, past the end of the loop.
    mesh.addPolygon(mesh.vertices, kRed);
    EXPECT_EQ(mesh.vertices.length(), 3) << "the NaN corner is new once more, and the loop ends";
    EXPECT_EQ(cornersOf(mesh.polygons[1]), (std::vector<int>{0, 2}));
}

TEST(MeshWithoutTable, AddingAFaceStopsTheHostWithAMessage)
{
    // With a table left by another test addPolygon would return normally, so its absence is
    // checked first.
    ASSERT_EQ(materialManager(), nullptr);
    CMesh mesh;
    EXPECT_EXIT(mesh.addPolygon(face({{0, 0, 0}}), kRed), ::testing::ExitedWithCode(3),
                "addPolygon");
}

// Faces given as indices into a point list merge exactly as the same faces given point by point:
// coincident and near points of different indices, a point used again, points that are not
// finite, and more points than the scan handles (so that the grid takes over).
TEST_F(MeshTest, IndexedFacesMergeAsTheirPointsWould)
{
    const double nan = std::nan("");
    std::vector<AcGePoint3d> points = {{0, 0, 0},        {1, 0, 0},   {0, 1, 0}, {1, 0, 0},
                                       {1, 1, kTol / 2}, {nan, 0, 0}, {0, 0, 0}, {2, 2, 2}};
    // Half a unit apart, these 40 points never merge with one another; every third lies a quarter
    // tolerance higher.
    for (int i = 0; i < 40; ++i)
        points.push_back({0.5 * i, 3, i % 3 == 0 ? kTol / 4 : 0});
    std::vector<std::vector<int>> faces = {{0, 1, 2}, {3, 4, 2}, {5, 6, 7}, {5, 5, 0}, {}};
    // Neighbouring faces share points, so merged is read as well as filled. The third corner jumps
    // around the 48 points and returns to the NaN point 5 at i = 35, as 245 % 48 = 5.
    for (int i = 8; i + 2 < static_cast<int>(points.size()); ++i)
        faces.push_back({i, i + 1, (i * 7) % static_cast<int>(points.size())});

    CMesh byPoints;
    for (const std::vector<int>& f : faces)
    {
        AcArray<AcGePoint3d> corners;
        for (int index : f)
            corners.append(points[static_cast<std::size_t>(index)]);
        byPoints.addPolygon(corners, kRed);
    }
    // The entry of the NaN point stays -1, so each use of it appends a new vertex, as addPolygon
    // does.
    std::vector<int> merged(points.size(), -1);
    const int red = mesh.materialIndexOf(kRed);
    for (const std::vector<int>& f : faces)
        mesh.addIndexedPolygon(f, points, merged, red);

    // Fatal checks, as the loop below indexes both polygon lists by one count.
    ASSERT_EQ(mesh.vertices.length(), byPoints.vertices.length());
    ASSERT_EQ(mesh.polygons.length(), byPoints.polygons.length());
    for (int i = 0; i < mesh.polygons.length(); ++i)
        EXPECT_EQ(cornersOf(mesh.polygons[i]), cornersOf(byPoints.polygons[i])) << "face " << i;
    EXPECT_EQ(listOf(mesh.materials), listOf(byPoints.materials));
}
