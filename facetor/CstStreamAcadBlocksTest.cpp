// Block references: placement, colours and layers inherited, arrays, cycles and bounds.
#include <functional>
#include <numbers>
#include <pthread.h>

#include "facetor/FacetorTestSupport.h"
#include "host/db/AcDbFace.h"
#include "host/db/AcDbMInsertBlock.h"
#include "host/db/AcDbPolyFaceMesh.h"
#include "host/db/AcDbPolygonMesh.h"
#include "host/db/AcDbSubDMesh.h"
#include "host/db/AcDbText.h"

namespace
{
// Serves the quarter turn in the placement cases, where kPi / 2 takes the block's X axis to Y and
// its Y axis to -X.
constexpr double kPi = std::numbers::pi;
using Corners = std::vector<AcGePoint3d>;

// Searches each message for a part of its text, so a test can leave out the leading words that
// name the entity by handle. An empty list gives false.
bool mentions(const std::vector<std::wstring>& problems, const std::wstring& text)
{
    for (const std::wstring& problem : problems)
        if (problem.find(text) != std::wstring::npos)
            return true;
    return false;
}

// Repeats the third corner as the fourth, which is how a four-cornered 3DFACE holds a triangle.
// The object comes from new, and the tests here pass it on to a drawing with put().
AcDbFace* triangle(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c)
{
    return new AcDbFace(a, b, c, c);
}

// A way of setting up a block reference, and where the block's one triangle must then appear.
struct PlacementCase
{
    const char* why;
    // Runs on the reference before it is put into the drawing.
    std::function<void(AcDbBlockReference&)> configure;
    // World coordinates in the order they are handed over: the order matters, since the mirroring
    // case differs from a plain placement by it too.
    Corners corners;
};

// Each case changes one part of the block transform, except the second, which checks the order of
// three. For the +X extrusion, the arbitrary axis rule takes the block's X to world Y and its Y to
// world Z, so the corner (1,1) lands at (0,1,1). The mirroring case sends corners A B C to A C B:
// (0,0), (-1,1), (-1,0).
TEST(CstStreamAcadBlocks, ReferencePlacesItsBlock)
{
    // The block's triangle is (0,0), (1,0), (1,1) relative to its base point (1,1,0).
    const PlacementCase cases[] = {
        {.why = "insertion point moves the base point there",
         .configure =
             [](AcDbBlockReference& r) {
                 // The base point (1,1,0) is subtracted first, so the block's corner (2,2,0)
                 // becomes (1,1,0) and lands at (11,1,0).
                 r.setPosition({10, 0, 0});
             },
         .corners = {{10, 0, 0}, {11, 0, 0}, {11, 1, 0}}},
        {.why = "scaled, then turned a quarter, then moved",
         .configure =
             [](AcDbBlockReference& r)
         {
             // The order of these three calls does not decide the result. The relative corner
             // (1,1) is scaled to (2,2), turned to (-2,2) and moved to (8,2), the third expected
             // corner.
             r.setPosition({10, 0, 0});
             r.setScaleFactors(AcGeScale3d(2));
             r.setRotation(kPi / 2);
         },
         .corners = {{10, 0, 0}, {10, 2, 0}, {8, 2, 0}}},
        {.why = "extrusion +X stands the block in the YZ plane (arbitrary axis)",
         .configure = [](AcDbBlockReference& r) { r.setNormal(AcGeVector3d::kXAxis); },
         .corners = {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}}},
        {.why = "a mirroring scale reverses the corners behind the first, keeping the face's side",
         .configure = [](AcDbBlockReference& r) { r.setScaleFactors(AcGeScale3d(-1, 1, 1)); },
         .corners = {{0, 0, 0}, {-1, 1, 0}, {-1, 0, 0}}},
    };
    for (const PlacementCase& c : cases)
    {
        // A drawing and a stream of its own for each case, so that the face count below covers
        // this case alone.
        TestDrawing drawing;
        const AcDbObjectId block = drawing.addBlock(L"T", {1, 1, 0});
        // These corners are in the block's own coordinates, one unit along X and Y from the
        // relative ones, because the base point is (1,1,0).
        drawing.put(triangle({1, 1, 0}, {2, 1, 0}, {2, 2, 0}), block);
        auto* reference = new AcDbBlockReference({}, block);
        c.configure(*reference);
        const AcDbObjectId id = drawing.put(reference);
        RecordingStream stream(&drawing.db);
        EXPECT_TRUE(drawing.stream(stream, id)) << c.why;
        // Stops the test when there is no face, before faces[0] is read.
        ASSERT_EQ(stream.faces.size(), 1u) << c.why;
        EXPECT_TRUE(sameCorners(stream.faces[0].corners, c.corners)) << c.why;
    }
}

// A kind of entity that yields faces of four or more corners, to be compared with its mirror
// image.
struct MirrorCase
{
    const char* why;
    // Builds a new entity at each call. The functions capture the test's corner points by
    // reference, so they must not outlive the test body.
    std::function<AcDbEntity*()> make;
};

// Regression: mirrored faces that are not flat were split along the other diagonal, because their
// corners came reversed from the last one (D C B A). Each face of the mirrored copy must be the
// mirror image of the original's corners A D C B, so that a fan from the first corner matches.
TEST(CstStreamAcadBlocks, MirroredFacesKeepTheirFirstCorner)
{
    // Corner c is lifted to z = 1 while a, b and d stay at z = 0, so the quadrilateral is not flat
    // and its diagonal shows. A fan from A splits it along AC; started from D it would be split
    // along BD, a different surface. Point e makes the pentagon.
    const AcGePoint3d a{0, 0, 0}, b{2, 0, 0}, c{2, 1, 1}, d{0, 1, 0}, e{-1, 0.5, 2};
    const MirrorCase cases[] = {
        {.why = "3DFACE quadrilateral", .make = [&] { return new AcDbFace(a, b, c, d); }},
        {.why = "polyface quadrilateral",
         .make =
             [&]
         {
             auto* mesh = new AcDbPolyFaceMesh;
             mesh->dataForWrite()->vertices = {a, b, c, d};
             // Polyface corners count from 1, so 1 to 4 name a to d. The empty second member gives
             // the face no colour of its own.
             mesh->dataForWrite()->faces = {{{1, 2, 3, 4}, {}}};
             return mesh;
         }},
        {.why = "polygon mesh of 2 x 3",
         .make =
             [&]
         {
             auto* mesh = new AcDbPolygonMesh;
             AcDbPolygonMeshData& m = *mesh->dataForWrite();
             // Two rows of three vertices, the row at y = 0 first, make (2 - 1)(3 - 1) = 2 faces.
             // This case covers geometry that is a grid and not a face list.
             m.mSize = 2;
             m.nSize = 3;
             m.vertices = {a, b, {4, 0, 1}, d, c, {4, 1, 0}};
             return mesh;
         }},
        {.why = "MESH pentagon",
         .make =
             [&]
         {
             auto* mesh = new AcDbSubDMesh;
             mesh->dataForWrite()->vertices = {a, b, c, d, e};
             // A corner count followed by that many indices, which count from 0 here, unlike those
             // of the polyface above.
             mesh->dataForWrite()->faceArray = {5, 0, 1, 2, 3, 4};
             return mesh;
         }},
    };
    // The same mirroring as the second reference's scale. Both references are inserted at the
    // origin, so this matrix alone takes the original's world corners to the copy's.
    AcGeMatrix3d mirror;
    AcGeScale3d(-1, 1, 1).getMatrix(mirror);
    for (const MirrorCase& mc : cases)
    {
        TestDrawing drawing;
        const AcDbObjectId block = drawing.addBlock(L"M");
        drawing.put(mc.make(), block);
        // Both references show one block, so the scale is the only difference between the two
        // results.
        auto* plain = new AcDbBlockReference({}, block);
        auto* mirrored = new AcDbBlockReference({}, block);
        mirrored->setScaleFactors(AcGeScale3d(-1, 1, 1));
        const AcDbObjectId plainId = drawing.put(plain);
        const AcDbObjectId mirroredId = drawing.put(mirrored);
        // Two streams keep the faces apart, and the faces are then compared pair by pair.
        RecordingStream original(&drawing.db), copy(&drawing.db);
        drawing.stream(original, plainId);
        drawing.stream(copy, mirroredId);
        // Without this check, an entity that yields nothing would pass, since the loop below would
        // have no face to compare.
        ASSERT_FALSE(original.faces.empty()) << mc.why;
        ASSERT_EQ(copy.faces.size(), original.faces.size()) << mc.why;
        for (std::size_t f = 0; f < original.faces.size(); ++f)
        {
            const Corners& from = original.faces[f].corners;
            Corners expected;
            // Keeps the first corner and walks the others backwards: for four corners the index (4
            // - k) % 4 runs 0, 3, 2, 1, which is A D C B. The remainder is needed for k = 0, where
            // 4 - 0 would lie past the end.
            for (std::size_t k = 0; k < from.size(); ++k)
                expected.push_back(mirror * from[(from.size() - k) % from.size()]);
            EXPECT_TRUE(sameCorners(copy.faces[f].corners, expected)) << mc.why << ", face " << f;
        }
    }
}

// Follows a face through two block levels and two pushed matrices, and checks that the subclass
// sees each entity on the way, not just the one given to the top-level call.
TEST(CstStreamAcadBlocks, NestedEntitiesGoThroughTheVirtualStream)
{
    TestDrawing drawing;
    const AcDbObjectId inner = drawing.addBlock(L"Inner");
    drawing.put(triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), inner);
    const AcDbObjectId outer = drawing.addBlock(L"Outer");
    drawing.put(new AcDbBlockReference({5, 0, 0}, inner), outer);
    const AcDbObjectId id = drawing.put(new AcDbBlockReference({0, 10, 0}, outer));

    RecordingStream stream(&drawing.db);
    // Pushed matrices act after the block transforms: the scaling pushed first acts last.
    stream.pushXform(AcGeMatrix3d::scaling(2));
    // The corner (1,0,0) moves to (6,0,0) in the outer block and to (6,10,0) in the world, is
    // lifted to (6,10,1) by this matrix, and is then doubled to (12,20,2). With the two pushes
    // swapped, z would end at 1 and not 2.
    stream.pushXform(AcGeMatrix3d::translation({0, 0, 1}));
    EXPECT_TRUE(drawing.stream(stream, id));

    // Outer entities come before inner ones, because a block's contents are streamed from within
    // the call for its reference. The index 2 used below relies on that order.
    ASSERT_EQ(stream.streamed.size(), 3u) << "the reference, the nested reference and the face";
    EXPECT_TRUE(AcDbFace::cast(stream.streamed[2]));
    EXPECT_EQ(stream.streamed[2]->ownerId(), inner) << "nested entities belong to their block";
    EXPECT_EQ(stream.modes, (std::vector<int>{1, 1, 1})) << "mode passed on";
    ASSERT_EQ(stream.faces.size(), 1u);
    EXPECT_TRUE(sameCorners(stream.faces[0].corners, {{10, 20, 2}, {12, 20, 2}, {10, 22, 2}}));
    // One level for each reference around the face: the outer one and the nested one.
    EXPECT_EQ(stream.faces[0].depth, 2);
    EXPECT_EQ(stream.lastStreamFaceCount(), 1u) << "nested faces count for the top-level call";
}

// The colour and layer of a face inside a block, those of the reference that shows it, and the
// colour that must come out.
struct ColorCase
{
    const char* why;
    Adesk::UInt16 innerColor;
    const wchar_t* innerLayer;
    Adesk::UInt16 referenceColor;
    const wchar_t* referenceLayer;
    // The face sits one block deeper, behind a reference of colour BYBLOCK on layer 0.
    bool throughPlainReference;
    // -1: the face is not shown at all.
    int expected;
};

// The colours in play are all different within a case, so the result tells which source it came
// from: 5 can only be the layer Doors, 3 only Walls.
TEST(CstStreamAcadBlocks, ByBlockAndLayerZeroTakeTheReference)
{
    const ColorCase cases[] = {
        {.why = "own colour",
         .innerColor = 1,
         .innerLayer = L"Walls",
         .referenceColor = 4,
         .referenceLayer = L"Doors",
         .throughPlainReference = false,
         .expected = 1},
        {.why = "BYBLOCK takes the reference's colour",
         .innerColor = AcDb::kColorByBlock,
         .innerLayer = L"Walls",
         .referenceColor = 4,
         .referenceLayer = L"Doors",
         .throughPlainReference = false,
         .expected = 4},
        {.why = "BYBLOCK of a BYLAYER reference takes the reference's layer colour",
         .innerColor = AcDb::kColorByBlock,
         .innerLayer = L"Walls",
         .referenceColor = AcDb::kColorByLayer,
         .referenceLayer = L"Doors",
         .throughPlainReference = false,
         .expected = 5},
        {.why = "BYLAYER on layer 0 takes the reference's layer, not its colour",
         .innerColor = AcDb::kColorByLayer,
         .innerLayer = L"0",
         .referenceColor = 2,
         .referenceLayer = L"Doors",
         .throughPlainReference = false,
         .expected = 5},
        {.why = "BYLAYER on a layer of its own keeps that layer",
         .innerColor = AcDb::kColorByLayer,
         .innerLayer = L"Walls",
         .referenceColor = 2,
         .referenceLayer = L"Doors",
         .throughPlainReference = false,
         .expected = 3},
        {.why = "BYBLOCK through a BYBLOCK reference reaches the outer reference",
         .innerColor = AcDb::kColorByBlock,
         .innerLayer = L"Walls",
         .referenceColor = 6,
         .referenceLayer = L"Doors",
         .throughPlainReference = true,
         .expected = 6},
        {.why = "layer 0 through a layer-0 reference reaches the outer reference's layer",
         .innerColor = AcDb::kColorByLayer,
         .innerLayer = L"0",
         .referenceColor = 6,
         .referenceLayer = L"Doors",
         .throughPlainReference = true,
         .expected = 5},
        {.why = "inside a block, a frozen layer hides the entity",
         .innerColor = 1,
         .innerLayer = L"Frozen",
         .referenceColor = 2,
         .referenceLayer = L"Doors",
         .throughPlainReference = false,
         .expected = -1},
        {.why = "layer 0 inside a reference on a layer that is off is hidden",
         .innerColor = 1,
         .innerLayer = L"0",
         .referenceColor = 2,
         .referenceLayer = L"Off",
         .throughPlainReference = false,
         .expected = -1},
    };
    for (const ColorCase& c : cases)
    {
        TestDrawing drawing;
        drawing.addLayer(L"Walls", 3);
        drawing.addLayer(L"Doors", 5);
        // The last two arguments are off and frozen, in that order. The two layers check
        // separately that either state hides an entity inside a block.
        drawing.addLayer(L"Frozen", 8, false, true);
        // The reference on this layer is the top-level entity, which its layer does not hide. The
        // face on layer 0 inside it takes this layer as its own, and so disappears.
        drawing.addLayer(L"Off", 9, true, false);
        const AcDbObjectId block = drawing.addBlock(L"B");
        AcDbFace* face = triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        face->setColorIndex(c.innerColor);
        face->setLayer(c.innerLayer);
        drawing.put(face, block);
        // The block that the outer reference shows: the face's own block, or the one wrapped
        // around it.
        AcDbObjectId shown = block;
        if (c.throughPlainReference)
        {
            shown = drawing.addBlock(L"Middle");
            auto* middle = new AcDbBlockReference({}, block);
            // BYBLOCK here, with the layer left at 0, makes this reference pass on both the colour
            // and the layer of the outer one. Any other colour would end the chain at this level.
            middle->setColorIndex(AcDb::kColorByBlock);
            drawing.put(middle, shown);
        }
        auto* reference = new AcDbBlockReference({}, shown);
        reference->setColorIndex(c.referenceColor);
        reference->setLayer(c.referenceLayer);
        const AcDbObjectId id = drawing.put(reference);
        RecordingStream stream(&drawing.db);
        drawing.stream(stream, id);
        // A hidden face leaves nothing to ask a colour of, so these cases end here, before
        // faces[0] is read.
        if (c.expected < 0)
        {
            EXPECT_TRUE(stream.faces.empty()) << c.why;
            continue;
        }
        ASSERT_EQ(stream.faces.size(), 1u) << c.why;
        EXPECT_EQ(stream.faces[0].color, c.expected) << c.why;
    }
}

// Checks colours with no block reference around the entity, and faces that carry colours of their
// own within one mesh.
TEST(CstStreamAcadBlocks, TopLevelColours)
{
    TestDrawing drawing;
    drawing.addLayer(L"Walls", 3);
    auto* byBlock = triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    // With no block level to take a colour from, BYBLOCK has to fall back to 7.
    byBlock->setColorIndex(AcDb::kColorByBlock);
    const AcDbObjectId byBlockId = drawing.put(byBlock);
    // A polyface on Walls in colour 2 whose faces carry none, colour 1 and BYLAYER.
    auto* mesh = new AcDbPolyFaceMesh;
    mesh->setLayer(L"Walls");
    mesh->setColorIndex(2);
    AcDbPolyFaceMeshData& d = *mesh->dataForWrite();
    d.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // A 0 as the fourth corner makes the face a triangle. The colours resolve to 2 (the mesh's
    // own), 1, 3 (the layer Walls) and 2 again.
    d.faces = {{{1, 2, 3, 0}, {}},
               {{1, 3, 4, 0}, 1},
               {{2, 3, 4, 0}, AcDb::kColorByLayer},
               {{1, 2, 4, 0}, {}}};
    const AcDbObjectId meshId = drawing.put(mesh);

    RecordingStream stream(&drawing.db);
    drawing.stream(stream, byBlockId);
    ASSERT_EQ(stream.faces.size(), 1u);
    EXPECT_EQ(stream.faces[0].color, 7) << "BYBLOCK outside a block is the foreground colour";

    // The recorded faces add up over calls, so the first entity's face must go before the mesh's
    // are read.
    stream.faces.clear();
    drawing.stream(stream, meshId);
    std::vector<int> colors;
    for (const RecordedFace& face : stream.faces)
        colors.push_back(face.color);
    // The first and the fourth face share colour 2 and so go out together in the first shell,
    // ahead of the faces of colour 1 and 3 that lie between them in the mesh.
    EXPECT_EQ(colors, (std::vector<int>{2, 2, 1, 3}))
        << "one shell per face colour, in order of appearance";
}

// Uses different counts and spacings for rows and columns, so that swapping the two would show.
TEST(CstStreamAcadBlocks, ArrayOfCopies)
{
    TestDrawing drawing;
    const AcDbObjectId block = drawing.addBlock(L"Seat");
    drawing.put(triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), block);
    auto* array = new AcDbMInsertBlock;
    array->setBlockTableRecord(block);
    array->setRows(2);
    array->setColumns(3);
    array->setRowSpacing(20);
    array->setColumnSpacing(10);
    const AcDbObjectId id = drawing.put(array);

    RecordingStream stream(&drawing.db);
    EXPECT_TRUE(drawing.stream(stream, id));
    ASSERT_EQ(stream.faces.size(), 6u);
    // Copies come row by row, with column spacing along X and row spacing along Y. Face 5 is row
    // 1, column 2, and starts at (20, 20, 0).
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_TRUE(near(stream.faces[static_cast<std::size_t>(r * 3 + c)].corners[0],
                             {10.0 * c, 20.0 * r, 0}))
                << "row " << r << ", column " << c;
}

// The limit of 100,000 copies cuts to whole rows: all 65535 columns fit, and 100000 / 65535 leaves
// one row.
TEST(CstStreamAcadBlocks, AbsurdArrayIsBoundedAndSaysSo)
{
    // A text (no faces, so the test stays light) in an array the file format allows: 65535 x 65535.
    TestDrawing drawing;
    const AcDbObjectId block = drawing.addBlock(L"Label");
    drawing.put(new AcDbText, block);
    auto* array = new AcDbMInsertBlock;
    array->setBlockTableRecord(block);
    array->setRows(65535);
    array->setColumns(65535);
    const AcDbObjectId id = drawing.put(array);

    RecordingStream stream(&drawing.db);
    // False although each kept copy streams without trouble, because cutting the array already
    // makes the result incomplete.
    EXPECT_FALSE(drawing.stream(stream, id));
    EXPECT_EQ(stream.streamed.size(), 1u + 65535u) << "the array and one whole row of copies";
    EXPECT_TRUE(mentions(stream.problems(),
                         L"an array of 65535 x 65535 copies exceeds the limit of 100000; "
                         L"only the first 1 x 65535 are exported"));
}

// A chain or ring of blocks, and where following it must stop.
struct CycleCase
{
    const char* why;
    int blocks;
    // Block i refers to block (i + 1) % blocks, or to i + 1 without wrapping when not cyclic.
    bool cyclic;
    // Each block holds one triangle, so this is also the number of blocks entered before the walk
    // stops.
    unsigned long faces;
    const wchar_t* message;
};

// A ring stops when a reference names a block that is still being streamed: with two blocks, B0
// and B1 give a face each, and the reference back to B0 is refused. The chain of 70 enters B0 to
// B63, and the reference to B64 meets 64 open levels. Either way the faces already handed over
// stay.
TEST(CstStreamAcadBlocks, CyclesAndDeepNestingStop)
{
    const CycleCase cases[] = {
        {.why = "a block containing itself",
         .blocks = 1,
         .cyclic = true,
         .faces = 1,
         .message = L"block \"B0\" contains itself; the repeated reference is left out"},
        {.why = "a cycle through another block",
         .blocks = 2,
         .cyclic = true,
         .faces = 2,
         .message = L"block \"B0\" contains itself"},
        {.why = "nesting deeper than 64 levels",
         .blocks = 70,
         .cyclic = false,
         .faces = 64,
         .message = L"blocks nested more than 64 deep; block \"B64\" is left out"},
    };
    for (const CycleCase& c : cases)
    {
        TestDrawing drawing;
        std::vector<AcDbObjectId> blocks;
        // All blocks are made before any is filled, since each refers to a later one or back to
        // the first.
        for (int i = 0; i < c.blocks; ++i)
            blocks.push_back(drawing.addBlock((L"B" + std::to_wstring(i)).c_str()));
        for (int i = 0; i < c.blocks; ++i)
        {
            drawing.put(triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}),
                        blocks[static_cast<std::size_t>(i)]);
            // The last block of a chain that is not cyclic gets no reference, as there is no block
            // for it to name.
            if (c.cyclic || i + 1 < c.blocks)
                drawing.put(new AcDbBlockReference(
                                {0, 0, 1}, blocks[static_cast<std::size_t>((i + 1) % c.blocks)]),
                            blocks[static_cast<std::size_t>(i)]);
        }
        const AcDbObjectId id = drawing.put(new AcDbBlockReference({}, blocks[0]));
        RecordingStream stream(&drawing.db);
        EXPECT_FALSE(drawing.stream(stream, id)) << c.why;
        EXPECT_EQ(stream.lastStreamFaceCount(), c.faces) << c.why;
        EXPECT_TRUE(mentions(stream.problems(), c.message)) << c.why;
    }
}

// The 1000 copies stay well under the array limit, so only the bound on nested entities can stop
// this walk.
TEST(CstStreamAcadBlocks, WorkInsideBlocksIsBounded)
{
    // 2000 texts (no faces, so the test stays light) shown 1000 times: two million entities, cut at
    // one million.
    TestDrawing drawing;
    const AcDbObjectId block = drawing.addBlock(L"Labels");
    for (int i = 0; i < 2000; ++i)
        drawing.put(new AcDbText, block);
    auto* array = new AcDbMInsertBlock;
    array->setBlockTableRecord(block);
    array->setColumns(1000);
    const AcDbObjectId id = drawing.put(array);
    RecordingStream stream(&drawing.db);
    EXPECT_FALSE(drawing.stream(stream, id));
    // The array itself and one million texts make 1,000,001, one below this bound. 500 whole
    // copies use up the allowance, and the next copy stops before its first text is streamed.
    EXPECT_LE(stream.streamed.size(), 1000002u);
    EXPECT_TRUE(mentions(stream.problems(),
                         L"more than 1000000 entities inside its blocks; the rest is left out"));
}

// Regression: every problem was kept, so 65 blocks each inserting the previous one twice (a
// 5 KB drawing) made half a million messages of the same kind and hundreds of megabytes. Here a
// block holding 500 references to itself makes 500 of one kind.
TEST(CstStreamAcadBlocks, RepeatedProblemsAreCountedByKindNotKept)
{
    TestDrawing drawing;
    const AcDbObjectId self = drawing.addBlock(L"Self");
    drawing.put(triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), self);
    // The block is entered once, by the top-level reference. Each of the 500 references inside it
    // is then refused without being followed, which gives exactly 500 problems.
    for (int i = 0; i < 500; ++i)
        drawing.put(new AcDbBlockReference({0, 0, 0}, self), self);
    const AcDbObjectId id = drawing.put(new AcDbBlockReference({}, self));
    RecordingStream stream(&drawing.db);
    EXPECT_FALSE(drawing.stream(stream, id));
    // The kept list stops growing at its limit, while the count below still includes each problem.
    EXPECT_EQ(stream.problems().size(), CProblemList::kMaxKept);
    EXPECT_EQ(stream.problemCount(), 500u);
    // The messages differ only in the handle of the reference. The kind drops the handle and puts
    // an ellipsis for the quoted block name, so that all of them fall under one key.
    const std::wstring kind =
        L"AcDbBlockReference: block \"\u2026\" contains itself; the repeated reference is left out";
    // Also guards the use of begin() below, which needs an entry to read.
    ASSERT_EQ(stream.omittedProblems().size(), 1u);
    EXPECT_EQ(stream.omittedProblems().count(kind), 1u);
    // Counts only the problems beyond the kept ones, so kept and omitted together make 500.
    EXPECT_EQ(stream.omittedProblems().begin()->second, 500u - CProblemList::kMaxKept);
}

// Problems are grouped by their text with the varying parts replaced, and these two messages fix
// what counts as varying.
TEST(CProblemList, KindsLeaveOutTheEntityAndItsValues)
{
    // The quoted name holds an escaped quote and ends in an escaped backslash, so the closing
    // quote is found only by reading the escapes in order. Each run of digits becomes a single #,
    // whatever its length, but the 3 within the class name stays.
    EXPECT_EQ(CProblemList::kindOf(
                  L"entity 1F (AcDb3dSolid): block \"a \\\"b\\\\\" contains itself at 12, 345"),
              L"AcDb3dSolid: block \"\u2026\" contains itself at #, #");
    // Without the class name in brackets the words stay as they are, and only the digit of the
    // handle is replaced: 2A becomes #A.
    EXPECT_EQ(CProblemList::kindOf(L"an entity of handle 2A in a block cannot be read"),
              L"an entity of handle #A in a block cannot be read");
}
// Runs `work` on a thread of its own with a stack of `stackBytes`, and waits for it.
void runOnStackOf(std::size_t stackBytes, const std::function<void()>& work)
{
    // The stack size of a thread is fixed when it is created, so it has to be set through
    // attributes beforehand.
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, stackBytes), 0);
    pthread_t thread;
    // A lambda without captures converts to the plain function pointer pthread_create takes, so
    // the work has to come through the argument.
    auto run = [](void* argument) -> void*
    {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    // Only the address of `work` is passed. That holds because the join below keeps this function,
    // and so the reference, alive until the thread has ended.
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)),
              0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// Regression: the walk through nested blocks kept two kilobytes of each level on the stack (an
// optimised build; more under a sanitizer), so the deepest nesting it accepts could run a small
// stack out.
// A level now costs a few hundred bytes, and a walk that would leave too little stack stops
// with a message instead.
TEST(CstStreamAcadBlocks, TheDeepestNestingFitsASmallStackAndATinyOneStopsCleanly)
{
    TestDrawing drawing;
    std::vector<AcDbObjectId> blocks;
    // 64 blocks in a chain are exactly as many levels as the walk accepts: the innermost reference
    // finds 63 levels open, one below the limit.
    for (int i = 0; i < 64; ++i)
        blocks.push_back(drawing.addBlock((L"S" + std::to_wstring(i)).c_str()));
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i)
        drawing.put(new AcDbBlockReference({0, 0, 1}, blocks[i + 1]), blocks[i]);
    // Only the innermost block has a face, so a single recorded face proves that the whole chain
    // was followed.
    drawing.put(triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), blocks.back());
    const AcDbObjectId id = drawing.put(new AcDbBlockReference({}, blocks.front()));

    RecordingStream deep(&drawing.db);
    bool streamed = false;
    runOnStackOf(256 * 1024, [&] { streamed = drawing.stream(deep, id); });
    EXPECT_TRUE(streamed) << (deep.problems().empty() ? L"" : deep.problems().front());
    ASSERT_EQ(deep.faces.size(), 1u);
    EXPECT_EQ(deep.faces[0].depth, 64) << "every level followed";

    RecordingStream tiny(&drawing.db);
    // The walk stops when less than 32 KB of stack is left, so of these 48 KB at most 16 KB can go
    // to the levels and the calls above them.
    runOnStackOf(48 * 1024, [&] { streamed = drawing.stream(tiny, id); });
    // Whether 64 levels fit here depends on the frame sizes of the build, so both outcomes are
    // accepted. If the face did not arrive, the stream must have returned false and named the lack
    // of room.
    if (tiny.faces.empty())
    {
        EXPECT_FALSE(streamed);
        EXPECT_TRUE(mentions(tiny.problems(), L"exceed the room this program has to follow them"));
    }
}
} // namespace
