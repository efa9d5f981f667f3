/*
 * Checks the bounding boxes entities report against boxes worked out by hand. Simple entities are
 * measured on their own from a table of cases, without a database. Block references need one,
 * because their contents are found through object ids; the fixture fills its blocks and then
 * measures a reference by id. Those tests cover placement, grids, blocks that contain each other,
 * kept boxes and the nesting limit. The fixture's measuring method returns the box and leaves the
 * result code in a member, which a test must read before it measures again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numbers>

#include "host/db/AcDb2dPolyline.h"
#include "host/db/AcDbArc.h"
#include "host/db/AcDbBlockTable.h"
#include "host/db/AcDbCircle.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbFace.h"
#include "host/db/AcDbLine.h"
#include "host/db/AcDbMInsertBlock.h"
#include "host/db/AcDbPolyline.h"
#include "host/db/AcDbText.h"
#include "host/db/DatabaseTestSupport.h"
#include "host/db/acdbOpen.h"

namespace
{
constexpr double kPi = std::numbers::pi;

// One entity and the box it must report. `make` returns a new entity that the loop takes ownership
// of; `why` names the case in a failure message.
struct ExtentsCase
{
    const char* why;
    std::function<AcDbEntity*()> make;
    AcGePoint3d min;
    AcGePoint3d max;
};

// The new line belongs to no database, so the caller must either own it, as the case table does,
// or append it to a block.
AcDbEntity* line(AcGePoint3d a, AcGePoint3d b, double thickness = 0.0)
{
    auto* e = new AcDbLine;
    *e->dataForWrite() = {a, b, thickness, AcGeVector3d::kZAxis};
    return e;
}

// An arc of radius 1 about the origin, with angles in radians that run counterclockwise as seen
// against the normal.
AcDbEntity* arc(double start, double end, AcGeVector3d normal = AcGeVector3d::kZAxis)
{
    auto* e = new AcDbArc;
    *e->dataForWrite() = {{0, 0, 0}, 1.0, start, end, normal, 0.0};
    return e;
}

::testing::AssertionResult near(const AcGePoint3d& actual, const AcGePoint3d& expected)
{
    // Results that went through sine and cosine are rarely exact: the cosine of kPi / 2 comes out
    // near 6e-17, not 0. A distance below 1e-9 therefore counts as equal.
    if (actual.isEqualTo(expected, AcGeTol()) || actual.distanceTo(expected) < 1e-9)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST(DbExtents, PlainGeometry)
{
    const ExtentsCase cases[] = {
        {.why = "line",
         .make =
             [] {
                 return line({3, 1, 0}, {1, 2, 5});
             },
         .min = {1, 1, 0},
         .max = {3, 2, 5}},
        {.why = "thickness sweeps along the normal",
         .make =
             [] {
                 // The normal is +Z, so thickness -2 sweeps the line from z = 0 down to z = -2.
                 return line({0, 0, 0}, {1, 0, 0}, -2);
             },
         .min = {0, 0, -2},
         .max = {1, 0, 0}},
        {.why = "circle with extrusion (0,-1,0) and negative thickness",
         .make =
             []
         {
             // With its normal along -Y the circle lies in the XZ plane and spans -1 to 1 there.
             // Thickness -1.8 along (0,-1,0) moves it to y = +1.8.
             auto* e = new AcDbCircle;
             *e->dataForWrite() = {{0, 0, 0}, 1.0, {0, -1, 0}, -1.8};
             return e;
         },
         .min = {-1, 0, -1},
         .max = {1, 1.8, 1}},
        {.why = "quarter arc stays in its quadrant",
         .make = [] { return arc(0, kPi / 2); },
         .min = {0, 0, 0},
         .max = {1, 1, 0}},
        {.why = "arc across angle zero reaches +X",
         .make = [] { return arc(3 * kPi / 2, kPi / 2); },
         .min = {0, -1, 0},
         .max = {1, 1, 0}},
        {.why = "arc about -Z turns the other way",
         .make =
             [] {
                 // For the normal -Z the arc's own X axis points along world -X while its Y axis
                 // stays, so the arc runs from (-1,0,0) to (0,1,0).
                 return arc(0, kPi / 2, {0, 0, -1});
             },
         .min = {-1, 0, 0},
         .max = {0, 1, 0}},
        {.why = "bulge 1 is a half circle",
         .make =
             []
         {
             // A bulge is the tangent of a quarter of the arc's angle, so 1 means 180 degrees. The
             // chord of length 2 gives radius 1, and a positive bulge turns counterclockwise, so
             // the arc dips to (1,-1).
             auto* e = new AcDbPolyline;
             e->dataForWrite()->vertices = {{{0, 0}, 1.0}, {{2, 0}, 0.0}};
             return e;
         },
         .min = {0, -1, 0},
         .max = {2, 0, 0}},
        {.why = "2d polyline: bulge 1 is a half circle at its elevation, not at its vertices' z",
         .make =
             []
         {
             // The vertices' z of 7 differs from the elevation of 3 so that the box shows which of
             // the two was used.
             auto* e = new AcDb2dPolyline;
             AcDb2dPolylineData* d = e->dataForWrite();
             d->vertices = {{{0, 0, 7}, 1.0}, {{2, 0, 7}, 0.0}};
             d->elevation = 3;
             return e;
         },
         .min = {0, -1, 3},
         .max = {2, 0, 3}},
        {.why = "2d polyline of one vertex is its point",
         .make =
             []
         {
             auto* e = new AcDb2dPolyline;
             e->dataForWrite()->vertices = {{{4, 5, 0}, 0.0}};
             return e;
         },
         .min = {4, 5, 0},
         .max = {4, 5, 0}},
        {.why = "face",
         .make =
             [] {
                 // The last two corners coincide, which makes the face a triangle.
                 return new AcDbFace({0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {1, 1, 1});
             },
         .min = {0, 0, 0},
         .max = {1, 1, 1}},
    };
    for (const ExtentsCase& c : cases)
    {
        std::unique_ptr<AcDbEntity> entity(c.make());
        AcDbExtents box;
        ASSERT_EQ(entity->getGeomExtents(box), Acad::eOk) << c.why;
        EXPECT_TRUE(near(box.minPoint(), c.min)) << c.why;
        EXPECT_TRUE(near(box.maxPoint(), c.max)) << c.why;
    }
    AcDbText text;
    // A text without content has no box. The caller's box starts out with recognisable values, so
    // the check below can tell that the failed call left its minimum alone.
    AcDbExtents untouched(AcGePoint3d(1, 1, 1), AcGePoint3d(2, 2, 2));
    EXPECT_EQ(text.getGeomExtents(untouched), Acad::eInvalidExtents);
    EXPECT_TRUE(near(untouched.minPoint(), {1, 1, 1}));
}

// Each test gets its own empty database. Its helpers add blocks, fill them and measure an entity
// by id.
class BlockExtentsTest : public ::testing::Test
{
  protected:
    AcDbObjectId addBlock(const wchar_t* name, const AcGePoint3d& origin)
    {
        return addBlockRecord(db, name, origin);
    }
    void put(AcDbObjectId blockId, AcDbEntity* entity) { appendToBlock(blockId, entity); }
    AcDbExtents extentsOf(AcDbObjectId id)
    {
        AcDbEntity* entity = nullptr;
        EXPECT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
        AcDbExtents box;
        status = entity->getGeomExtents(box);
        // Closed before returning, so that a test can open the same entity for write afterwards.
        entity->close();
        return box;
    }
    AcDbObjectId insert(AcDbObjectId into, AcDbBlockReference* reference)
    {
        return appendToBlock(into, reference);
    }

    AcDbDatabase db;
    Acad::ErrorStatus status = Acad::eOk;
};

TEST_F(BlockExtentsTest, ReferencePlacesItsBlockContents)
{
    // A unit box seen from a block origin at (1,1,0), scaled 2, turned a quarter about Z, moved to
    // (10,0,0): block point (2,1,0) lands at 10 + R·(2,0,0) = (10,2,0).
    const AcDbObjectId box = addBlock(L"Box", {1, 1, 0});
    put(box, new AcDbFace({1, 1, 0}, {2, 1, 0}, {2, 2, 1}, {1, 2, 1}));
    auto* reference = new AcDbBlockReference({10, 0, 0}, box);
    reference->setScaleFactors(AcGeScale3d(2));
    reference->setRotation(kPi / 2);
    const AcDbObjectId id = insert(db.modelSpaceId(), reference);
    const AcDbExtents placed = extentsOf(id);
    ASSERT_EQ(status, Acad::eOk);
    // Corner (1,2,1) gives the low x: less the origin it is (0,1,1), scaled (0,2,2), turned
    // (-2,0,2) and moved (8,0,2).
    EXPECT_TRUE(near(placed.minPoint(), {8, 0, 0}));
    EXPECT_TRUE(near(placed.maxPoint(), {10, 2, 2}));

    AcDbBlockReference* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, id, AcDb::kForRead), Acad::eOk);
    // The box alone does not show which corner went where, so one point is also checked through
    // the transform.
    EXPECT_TRUE(near(opened->blockTransform() * AcGePoint3d(2, 1, 0), {10, 2, 0}));
    opened->close();
}

TEST_F(BlockExtentsTest, GridOfCopiesCoversAllRowsAndColumns)
{
    const AcDbObjectId flag = addBlock(L"FLAG", {0, 0, 0});
    put(flag, line({0, 0, 0}, {1, 1, 0}));
    auto* grid = new AcDbMInsertBlock;
    grid->setBlockTableRecord(flag);
    grid->setColumns(5);
    grid->setRows(5);
    grid->setColumnSpacing(10);
    grid->setRowSpacing(10);
    const AcDbObjectId id = insert(db.modelSpaceId(), grid);
    const AcDbExtents all = extentsOf(id);
    ASSERT_EQ(status, Acad::eOk);
    EXPECT_TRUE(near(all.minPoint(), {0, 0, 0}));
    // The last copy is offset by 4 spacings of 10, and its line reaches 1 further: 41 both ways.
    EXPECT_TRUE(near(all.maxPoint(), {41, 41, 0}));

    AcDbMInsertBlock* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, id, AcDb::kForWrite), Acad::eOk);
    opened->setColumns(0);
    opened->setRotation(kPi / 2);
    // The row comes first: row 1 shifts (1,0,0) to (1,10,0), and the quarter turn then takes that
    // to (-10,1,0).
    EXPECT_TRUE(near(opened->blockTransformAt(1, 0) * AcGePoint3d(1, 0, 0), {-10, 1, 0}))
        << "row offsets turn with the reference";
    opened->close();
    const AcDbExtents oneColumn = extentsOf(id);
    // Five rows of one column span x 0 to 1 and y 0 to 41; the quarter turn makes that x -41 to 0
    // and y 0 to 1.
    EXPECT_TRUE(near(oneColumn.minPoint(), {-41, 0, 0})) << "a column count of 0 counts as 1";
    EXPECT_TRUE(near(oneColumn.maxPoint(), {0, 1, 0}));
}

TEST_F(BlockExtentsTest, BlocksThatReferToEachOtherEndWithoutLooping)
{
    const AcDbObjectId first = addBlock(L"RecursiveBlock1", {0, 0, 0});
    const AcDbObjectId second = addBlock(L"RecursiveBlock2", {0, 0, 0});
    put(first, line({0, 0, 0}, {1, 1, 1}));
    insert(first, new AcDbBlockReference({5, 0, 0}, second));
    insert(second, new AcDbBlockReference({0, 5, 0}, first));
    const AcDbObjectId top = insert(db.modelSpaceId(), new AcDbBlockReference({0, 0, 0}, first));
    const AcDbExtents box = extentsOf(top);
    ASSERT_EQ(status, Acad::eOk);
    EXPECT_TRUE(near(box.minPoint(), {0, 0, 0}));
    // Following the cycle once more would put the line at offset (5,5,0) and the maximum at
    // (6,6,1).
    EXPECT_TRUE(near(box.maxPoint(), {1, 1, 1}))
        << "the repeated level adds nothing, and the level "
           "between holds nothing else";

    const AcDbObjectId empty = addBlock(L"Empty", {0, 0, 0});
    extentsOf(insert(db.modelSpaceId(), new AcDbBlockReference({0, 0, 0}, empty)));
    // A reference to a block with nothing in it has no box, which is reported as an error rather
    // than as a point at the insertion.
    EXPECT_EQ(status, Acad::eInvalidExtents);
}
// Regression: the extents of nested blocks walked every path, so 32 blocks each inserting the one
// before twice (2^32 leaves) ran for hours. A block's box is now measured once per nesting level;
// this drawing of 40 levels would never finish otherwise.
TEST_F(BlockExtentsTest, BlocksInsertedTwicePerLevelAreMeasuredOncePerLevel)
{
    std::vector<AcDbObjectId> blocks{addBlock(L"D0", {0, 0, 0})};
    put(blocks[0], line({0, 0, 0}, {1, 1, 0}));
    for (int i = 1; i <= 40; ++i)
    {
        blocks.push_back(addBlock((L"D" + std::to_wstring(i)).c_str(), {0, 0, 0}));
        // One copy sits in place and the other one unit along X, so each level widens the box by
        // 1: D0 is 1 wide and D40 is 41.
        insert(blocks.back(), new AcDbBlockReference({0, 0, 0}, blocks[blocks.size() - 2]));
        insert(blocks.back(), new AcDbBlockReference({1, 0, 0}, blocks[blocks.size() - 2]));
    }
    const AcDbObjectId top =
        insert(db.modelSpaceId(), new AcDbBlockReference({0, 0, 0}, blocks.back()));
    AcDbExtents box = extentsOf(top);
    ASSERT_EQ(status, Acad::eOk);
    EXPECT_TRUE(near(box.minPoint(), {0, 0, 0}));
    EXPECT_TRUE(near(box.maxPoint(), {41, 1, 0}));

    // The boxes kept are forgotten when the drawing changes.
    put(blocks[0], line({0, 0, 0}, {0, 0, 5}));
    // The new line stands on the origin, so only z grows. It was added 40 levels below the top
    // block, so a box kept at any level between would be out of date.
    box = extentsOf(top);
    EXPECT_TRUE(near(box.maxPoint(), {41, 1, 5}));
}

TEST_F(BlockExtentsTest, NestingBeyondTheLimitIsLeftOutAtEveryLevel)
{
    // 70 levels of one reference each, each level's line one unit further: only 64 levels are
    // measured, however the same blocks are reached.
    std::vector<AcDbObjectId> blocks{addBlock(L"N0", {0, 0, 0})};
    put(blocks[0], line({0, 0, 0}, {1, 1, 0}));
    for (int i = 1; i < 70; ++i)
    {
        blocks.push_back(addBlock((L"N" + std::to_wstring(i)).c_str(), {0, 0, 0}));
        put(blocks.back(), line({0, 0, 0}, {1, 1, 0}));
        // Each level shifts the one below by 1, so the maximum x equals the number of levels
        // measured.
        insert(blocks.back(), new AcDbBlockReference({1, 0, 0}, blocks[blocks.size() - 2]));
    }
    const AcDbExtents deep =
        extentsOf(insert(db.modelSpaceId(), new AcDbBlockReference({}, blocks[69])));
    // Counting N69 as the first level, N6 is the 64th, shifted by 63 and reaching 64. N5 to N0 are
    // left out; with them the box would reach 70.
    EXPECT_TRUE(near(deep.maxPoint(), {64, 1, 0}));
    const AcDbExtents shallow =
        extentsOf(insert(db.modelSpaceId(), new AcDbBlockReference({}, blocks[10])));
    // N10 down to N0 are 11 levels, all within the limit. In the deep walk N10 was level 60 and
    // was cut off after five levels, so reusing that box here would give 5 instead of 11.
    EXPECT_TRUE(near(shallow.maxPoint(), {11, 1, 0}));
}
} // namespace
