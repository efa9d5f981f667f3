/*
 * Builds a small drawing in memory and feeds its entities, shells and grids to CstImpStreamVrml,
 * then reads back the names, meshes, corner lists, materials and anchors that result. Where faces
 * are expected, beginEntity runs first, because faces that arrive without a mesh are dropped; the
 * material and colour in force are those on top of the two stacks when the faces are handed over.
 * Entities opened through the fixture stay open for read until TearDown, which closes them while
 * the drawing still exists. Names and face lists are checked from tables of cases.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "host/db/AcDbBlockReference.h"
#include "host/db/AcDbBlockTable.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbFace.h"
#include "host/db/AcDbHostApplicationServices.h"
#include "host/db/DatabaseTestSupport.h"
#include "host/db/acdbOpen.h"
#include "host/ed/acedGetRGB.h"
#include "model/MaterialManager.h"
#include "vrml/CstImpStreamVrml.h"
#include "vrml/WriterTestSupport.h"

using namespace writer_test;

namespace
{
// A drawing with a block "Door" (one face) and, in model space, a face on layer "Walls" and a
// reference of the door on layer 0; the writer is made while it is the working drawing.
class Capture : public WriterTest
{
  protected:
    void SetUp() override
    {
        WriterTest::SetUp();
        acdbHostApplicationServices()->setWorkingDatabase(&db);
        AcDbBlockTable* blocks = nullptr;
        ASSERT_EQ(db.getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
        auto* door = new AcDbBlockTableRecord;
        door->setName(L"Door");
        ASSERT_EQ(blocks->add(doorId, door), Acad::eOk);
        AcDbObjectId nestedId;
        auto* nestedFace = new AcDbFace({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
        ASSERT_EQ(door->appendAcDbEntity(nestedId, nestedFace), Acad::eOk);
        // Closed before open(nestedId) below, because an object still open for write cannot be
        // opened for read.
        nestedFace->close();
        door->close();
        blocks->close();

        auto* wall = new AcDbFace({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
        wall->setLayer(L"Walls");
        faceId = append(wall);
        // Needs doorId, so the block must already be in the table. No layer is set, which is why
        // the name case for this reference expects layer 0.
        referenceId = append(new AcDbBlockReference(AcGePoint3d(1, 2, 3), doorId));
        nested = open(nestedId);
        writer = std::make_unique<CstImpStreamVrml>();
    }
    void TearDown() override
    {
        writer.reset();
        for (AcDbEntity* entity : m_opened)
            entity->close();
        // The drawing is a member of the fixture and dies with it; the host must not keep pointing
        // at it afterwards.
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        WriterTest::TearDown();
    }

    // Goes into the current space, since beginEntity starts a mesh only for an entity whose owner
    // is that space.
    AcDbObjectId append(AcDbEntity* entity) { return appendToBlock(db.currentSpaceId(), entity); }
    // Opened for read for the rest of the test.
    AcDbEntity* open(AcDbObjectId id)
    {
        AcDbEntity* entity = nullptr;
        // EXPECT instead of ASSERT: a failing ASSERT leaves with a plain return, which does not
        // compile in a function that has a result.
        EXPECT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
        m_opened.push_back(entity);
        return entity;
    }
    static std::wstring handleText(const AcDbEntity* entity) { return entity->handle().text(); }

    // One face list handed to a new mesh; the corner counts of the faces it gave.
    std::vector<int> shellFaces(const std::vector<AcGePoint3d>& points,
                                const std::vector<Adesk::Int32>& faceList)
    {
        // A writer of its own for each call, so faces of an earlier case cannot show up in the
        // counts.
        CstImpStreamVrml local;
        AcDbEntity* face = open(faceId);
        local.beginEntity(face, 1);
        // open() has just put this face at the end of m_opened. It is closed right here, so it
        // must leave the list or TearDown would close it a second time.
        m_opened.pop_back();
        face->close();
        local.pushMaterial(MaterialData());
        local.pushColor(1);
        local.addShell(static_cast<Adesk::UInt32>(points.size()), points.data(),
                       static_cast<Adesk::UInt32>(faceList.size()), faceList.data(), nullptr,
                       nullptr, nullptr, nullptr, true);
        std::vector<int> counts;
        for (const CPolygon* polygon : local.currentMesh()->polygons)
            counts.push_back(polygon->vertexIndices.length());
        return counts;
    }

    AcDbDatabase db;
    AcDbObjectId doorId;
    AcDbObjectId faceId;
    AcDbObjectId referenceId;
    AcDbEntity* nested = nullptr;
    std::unique_ptr<CstImpStreamVrml> writer;

  private:
    // Entities TearDown still has to close; one closed earlier must be taken out first.
    std::vector<AcDbEntity*> m_opened;
};

struct NameCase
{
    const char* why;
    const wchar_t* prefix;
    int flags;
    bool reference;    // the block reference, else the face on Walls
    std::wstring tail; // what follows the prefix; "#" stands for the entity's handle
};

// Each part is added with an underscore before it, so an empty prefix still gives "_AcDbFace". A
// part that does not apply adds neither text nor underscore: the block flag on a plain face leaves
// "Ent" alone.
TEST_F(Capture, SceneNamesFollowPrefixAndFlagsInAFixedOrder)
{
    const NameCase cases[] = {
        {.why = "flags 0: the prefix alone",
         .prefix = L"E",
         .flags = 0,
         .reference = false,
         .tail = L""},
        {.why = "all four parts, layer class block handle",
         .prefix = L"Ent",
         .flags = 15,
         .reference = true,
         .tail = L"_0_AcDbBlockReference_Door_#"},
        {.why = "layer before handle, whatever the bit values",
         .prefix = L"Ent",
         .flags = LumoraPreferences::kEntityNameHandle | LumoraPreferences::kEntityNameLayer,
         .reference = false,
         .tail = L"_Walls_#"},
        {.why = "the block part only for block references",
         .prefix = L"Ent",
         .flags = LumoraPreferences::kEntityNameBlock,
         .reference = false,
         .tail = L""},
        {.why = "the class name",
         .prefix = L"",
         .flags = 1,
         .reference = false,
         .tail = L"_AcDbFace"},
    };
    for (const NameCase& c : cases)
    {
        // The settings are read anew on each sceneName call, so every case sets both before asking
        // for the name.
        preferences().setEntityPrefix(c.prefix);
        preferences().setEntityNameFlags(c.flags);
        AcDbEntity* entity = open(c.reference ? referenceId : faceId);
        std::wstring expected = std::wstring(c.prefix) + c.tail;
        // The drawing hands out the handles, so the expected text can only be completed once the
        // entity is open.
        if (const std::size_t mark = expected.find(L'#'); mark != std::wstring::npos)
            expected.replace(mark, 1, handleText(entity));
        EXPECT_EQ(CstImpStreamVrml::sceneName(entity), expected) << c.why;
    }
}

TEST_F(Capture, OnlyEntitiesOfTheCurrentSpaceStartAMeshAndOthersJoinTheLast)
{
    AcDbEntity* face = open(faceId);
    writer->beginEntity(face, 1);
    ASSERT_EQ(writer->meshCount(), 1);
    EXPECT_EQ(writer->currentMesh()->layer, L"Walls");
    // Relies on settings with the prefix ACAD and the layer, class and handle flags on. The block
    // flag would make no difference for a face.
    EXPECT_EQ(writer->currentMesh()->name, L"ACAD_Walls_AcDbFace_" + handleText(face));

    // The owner of this face is the Door block, not the current space, so beginEntity returns
    // before creating a mesh and the wall's mesh stays the newest.
    writer->beginEntity(nested, 1);
    EXPECT_EQ(writer->meshCount(), 1) << "an entity of a block definition starts no mesh";

    writer->pushMaterial(MaterialData());
    writer->pushColor(1);
    // Stored row by row: points 0 and 1 are the lower row, 2 and 3 the upper. The one
    // quadrilateral takes them as 0, 1, 3, 2, which walks round the square instead of crossing it.
    const AcGePoint3d grid[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    writer->addMesh(2, 2, grid, nullptr, nullptr, nullptr, true);
    EXPECT_EQ(writer->meshAt(0)->polygons.length(), 1) << "its faces go to the mesh begun last";
    EXPECT_EQ(writer->meshAt(1), nullptr);
    EXPECT_EQ(writer->meshAt(-1), nullptr);
}

TEST_F(Capture, FacesArrivingBeforeAnyMeshOrWithEmptyStacksAreSafe)
{
    const AcGePoint3d points[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const Adesk::Int32 faceList[] = {3, 0, 1, 2};
    writer->pushMaterial(MaterialData());
    writer->pushColor(1);
    writer->addShell(3, points, 4, faceList, nullptr, nullptr, nullptr, nullptr, true);
    EXPECT_EQ(writer->meshCount(), 0) << "dropped: no mesh yet";

    writer->popMaterial();
    writer->popColor();
    writer->popColor(); // one more than pushed: nothing happens
    // Both stacks are empty by now, so the face gets a default MaterialData whose diffuse colour
    // is looked up from kNoColor.
    writer->beginEntity(open(faceId), 1);
    writer->addShell(3, points, 4, faceList, nullptr, nullptr, nullptr, nullptr, true);
    ASSERT_EQ(writer->currentMesh()->polygons.length(), 1);
    MaterialData used;
    // A polygon's materialIndex counts in the material manager's table, not in the mesh's own
    // materials list, which holds such indices itself.
    ASSERT_TRUE(materialManager()->getAt(writer->currentMesh()->polygons[0]->materialIndex, used));
    MaterialData expected;
    expected.setDiffuseColor(acedGetRGB(CstImpStreamVrml::kNoColor));
    EXPECT_EQ(used, expected) << "defaults when the stacks are empty";
}

struct ShellCase
{
    const char* why;
    int vertexCount;
    // Per face a count, then that many indices; a negative count marks a hole whose indices are
    // stepped over.
    std::vector<Adesk::Int32> faceList;
    std::vector<int> cornerCounts;
};

// The walk moves on by the size of the count plus one, even past a dropped face: in {3, 0, 1, 9,
// 3, 0, 1, 2} the bad index 9 costs the first face, and the second is still read from position 4.
// In {3, 0, 1, 2, 5, 0, 1} the count 5 stands at position 4 with only two entries behind it, so
// the walk ends there. INT32_MIN is negated in 64 bits to 2147483648, more than the two entries
// left, and ends the walk as well.
TEST_F(Capture, ShellFaceListsNeverReadOutsideTheirArrays)
{
    const ShellCase cases[] = {
        {.why = "two triangles",
         .vertexCount = 4,
         .faceList = {3, 0, 1, 2, 3, 0, 2, 3},
         .cornerCounts = {3, 3}},
        {.why = "a hole gives a face without corners",
         .vertexCount = 7,
         .faceList = {4, 0, 1, 2, 3, -3, 4, 5, 6},
         .cornerCounts = {4, 0}},
        {.why = "a zero count gives a face without corners",
         .vertexCount = 3,
         .faceList = {0, 3, 0, 1, 2},
         .cornerCounts = {0, 3}},
        {.why = "an index past the vertices drops that face",
         .vertexCount = 3,
         .faceList = {3, 0, 1, 9, 3, 0, 1, 2},
         .cornerCounts = {3}},
        {.why = "a negative index drops that face",
         .vertexCount = 3,
         .faceList = {3, -1, 0, 1},
         .cornerCounts = {}},
        {.why = "a count running past the end ends the list",
         .vertexCount = 3,
         .faceList = {3, 0, 1, 2, 5, 0, 1},
         .cornerCounts = {3}},
        {.why = "a hole running past the end ends it too",
         .vertexCount = 3,
         .faceList = {3, 0, 1, 2, -4, 0},
         .cornerCounts = {3}},
        {.why = "the lowest count has no opposite in 32 bits",
         .vertexCount = 3,
         .faceList = {INT32_MIN, 0, 1},
         .cornerCounts = {}},
        {.why = "an empty list", .vertexCount = 3, .faceList = {}, .cornerCounts = {}},
    };
    for (const ShellCase& c : cases)
    {
        std::vector<AcGePoint3d> points;
        // Points on a parabola: (0,0), (1,1), (2,4), (3,9) and so on. No two coincide and no three
        // lie on a line, so the corner counts depend on the face list alone.
        for (int i = 0; i < c.vertexCount; ++i)
            points.emplace_back(i, i * i, 0);
        EXPECT_EQ(shellFaces(points, c.faceList), c.cornerCounts) << c.why;
    }
}

// Three rows of four points give 2 x 3 = 6 quadrilaterals. With a row width of 4 the first one
// takes points 0, 1, 5 and 4.
TEST_F(Capture, GridsGiveQuadrilateralsRowByRow)
{
    writer->beginEntity(open(faceId), 1);
    writer->pushMaterial(MaterialData());
    writer->pushColor(1);
    std::vector<AcGePoint3d> grid;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            grid.emplace_back(c, r, 0);
    writer->addMesh(3, 4, grid.data(), nullptr, nullptr, nullptr, false);
    const CMesh& mesh = *writer->currentMesh();
    ASSERT_EQ(mesh.polygons.length(), 6);
    const CPolygon& first = *mesh.polygons[0];
    ASSERT_EQ(first.vertexIndices.length(), 4);
    const AcGePoint3d expected[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // Compared by position, because vertexIndices refer to the mesh's own vertex list and not to
    // the grid's point numbers.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(mesh.vertices[first.vertexIndices[i]].isEqualTo(expected[i])) << "corner " << i;

    // Both shapes stay within the twelve points of the grid; they add nothing because a
    // quadrilateral needs two rows and two columns.
    writer->addMesh(1, 5, grid.data(), nullptr, nullptr, nullptr, true);
    writer->addMesh(5, 1, grid.data(), nullptr, nullptr, nullptr, true);
    writer->addMesh(3, 4, nullptr, nullptr, nullptr, nullptr, true);
    EXPECT_EQ(mesh.polygons.length(), 6)
        << "a single row, a single column or no points give nothing";
}

// The colour on top of the stack replaces only the diffuse colour; shininess and emissive colour
// come through from the pushed material.
TEST_F(Capture, EachFaceTakesItsColourAndTheEntitysMaterial)
{
    writer->beginEntity(open(faceId), 1);
    MaterialData entityMaterial;
    entityMaterial.setShininess(0.7);
    entityMaterial.setEmissiveColor(0x102030);
    writer->pushMaterial(entityMaterial);
    const AcGePoint3d points[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const Adesk::Int32 faceList[] = {3, 0, 1, 2};
    // Colour 1 comes back in the third round and must find the material of the first again, so
    // three faces share two materials.
    for (int color : {1, 3, 1})
    {
        writer->pushColor(color);
        writer->addShell(3, points, 4, faceList, nullptr, nullptr, nullptr, nullptr, true);
        writer->popColor();
    }
    const CMesh& mesh = *writer->currentMesh();
    ASSERT_EQ(mesh.materials.length(), 2) << "one mesh, one material per colour";
    MaterialData first;
    ASSERT_TRUE(materialManager()->getAt(mesh.materials[0], first));
    EXPECT_EQ(first.diffuseColor(), acedGetRGB(1));
    EXPECT_EQ(first.emissiveColor(), 0x102030u);
    EXPECT_DOUBLE_EQ(first.shininess(), 0.7);
    EXPECT_EQ(mesh.polygons[2]->materialIndex, mesh.materials[0]);
}

TEST_F(Capture, OnlyTheFirstHyperlinkIsRecorded)
{
    AcDbEntity* linked = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(linked, faceId, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(
        linked->setHyperlinks({{L"http://a.example", L"First"}, {L"http://b.example", L"Second"}}),
        Acad::eOk);
    // The write access has to end here, or opening the same face for read below would fail.
    linked->close();
    writer->beginEntity(open(faceId), 1);
    const CstImpStreamVrml::AnchorInfo* anchor = writer->anchorOf(writer->currentMesh());
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->url, L"http://a.example");
    EXPECT_EQ(anchor->description, L"First");

    // This starts a second mesh. Anchors are kept per mesh, so the link of the first must not
    // appear on it.
    writer->beginEntity(open(referenceId), 1);
    EXPECT_EQ(writer->anchorOf(writer->currentMesh()), nullptr) << "no hyperlink, no anchor";
    CstImpStreamVrml::AnchorInfo info;
    EXPECT_FALSE(writer->readHyperlink(nullptr, info));
}
} // namespace
