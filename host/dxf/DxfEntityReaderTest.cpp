/*
 * Loads small drawings written as DXF text and checks the entities that reach the database
 * together with the issues reported on the way. Most tests build their records with dxfEntity,
 * wrap them in a Drawing and repeat everything for both file flavours, so one expectation covers
 * R12 and R2000. Entities are looked up by their index in model space, so the order of the records
 * in the text matters to the checks. Damaged input is tested as well: the entity has to survive
 * with what could be read, and the issue list has to name the problem.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "host/db/AcDb2dPolyline.h"
#include "host/db/AcDb3dPolyline.h"
#include "host/db/AcDbArc.h"
#include "host/db/AcDbAttribute.h"
#include "host/db/AcDbCircle.h"
#include "host/db/AcDbEllipse.h"
#include "host/db/AcDbFace.h"
#include "host/db/AcDbHatch.h"
#include "host/db/AcDbLine.h"
#include "host/db/AcDbMInsertBlock.h"
#include "host/db/AcDbMText.h"
#include "host/db/AcDbPolyFaceMesh.h"
#include "host/db/AcDbPolygonMesh.h"
#include "host/db/AcDbPolyline.h"
#include "host/db/AcDbSolid.h"
#include "host/db/AcDbSpline.h"
#include "host/db/AcDbSubDMesh.h"
#include "host/db/AcDbText.h"
#include "host/db/AcDbTrace.h"
#include "host/db/AcDbUnknownEntity.h"
#include "host/db/AdsCodes.h"
#include "host/dxf/DxfInsertEntity.h"
#include "host/dxf/DxfTestDatabase.h"
#include "host/rx/AcRxClass.h"

namespace
{
constexpr double kPi = std::numbers::pi;
// The loops name the flavour with SCOPED_TRACE, because a failing line alone would not tell which
// of the two drawings it came from.
const DxfFlavour kFlavours[] = {DxfFlavour::kR12, DxfFlavour::kR2000};

// Gives the exact run-time class, which a cast cannot show because it also accepts derived
// classes. A null entity gives an empty name, so the comparison fails instead of the test
// crashing.
std::wstring className(const AcDbEntity* entity)
{
    return entity && entity->isA() ? entity->isA()->name() : L"";
}

// The small tolerance leaves room for rounding where a point was turned from object into world
// coordinates.
void expectPoint(const AcGePoint3d& actual, double x, double y, double z)
{
    EXPECT_NEAR(actual.x, x, 1e-12);
    EXPECT_NEAR(actual.y, y, 1e-12);
    EXPECT_NEAR(actual.z, z, 1e-12);
}

// The model space of a drawing of the given entity records, with what reading it reported.
struct Drawing
{
    // Kept beside the entity pointers because they come from the database this load holds.
    DxfTestLoad load;
    std::vector<AcDbEntity*> entities;

    Drawing(DxfFlavour flavour, const std::string& records, const std::string& blocks = {},
            const std::string& blockRecords = {})
        : load(dxfDrawing(flavour, records, blocks, blockRecords))
    {
        entities = load.modelSpace();
    }
    template <typename T> const T* as(std::size_t i) const
    {
        // Null for an index past the end as well as for an entity of another class, so one
        // ASSERT_TRUE in the test covers both.
        return i < entities.size() ? T::cast(entities[i]) : nullptr;
    }
};

// Covers the four-cornered entities: corners in and out of order, a missing corner, left-out
// coordinates and an extrusion that points down.
TEST(DxfEntityReader, FacesSolidsAndTracesKeepTheirCornersInWorldCoordinates)
{
    for (DxfFlavour f : kFlavours)
    {
        SCOPED_TRACE(dxfFlavourName(f));
        const Drawing d(
            f, dxfEntity(f, "3DFACE",
                         "8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n1\n22\n1\n32\n"
                         "1\n13\n0\n23\n1\n33\n1\n70\n5\n") +
                   dxfEntity(f, "3DFACE", "8\n0\n13\n9\n12\n2\n22\n2\n11\n1\n10\n0\n") +
                   dxfEntity(f, "SOLID",
                             "8\n0\n10\n1\n20\n2\n30\n3\n11\n4\n21\n5\n31\n3\n12\n6\n"
                             "22\n7\n32\n3\n210\n0\n220\n0\n230\n-1\n") +
                   dxfEntity(f, "TRACE", "8\n0\n39\n2.5\n10\n1\n11\n2\n12\n3\n13\n4\n"));
        ASSERT_EQ(d.entities.size(), 4u) << d.load.issues.report();
        // The second face and the trace leave out many coordinates. These count as 0 and must not
        // be reported.
        EXPECT_TRUE(d.load.issues.empty()) << d.load.issues.report();

        const AcDbFace* quad = d.as<AcDbFace>(0);
        ASSERT_TRUE(quad);
        expectPoint(quad->data().vertices[2], 1, 1, 1);
        // Group 70 is 5, that is 1 + 4: bit 0 hides the first edge and bit 2 the third.
        const bool invisible[4] = {true, false, true, false};
        for (int edge = 0; edge < 4; ++edge)
            EXPECT_EQ(quad->data().invisibleEdges[edge], invisible[edge]) << "edge " << edge;

        const AcDbFace* triangle = d.as<AcDbFace>(1);
        ASSERT_TRUE(triangle);
        // The record gives this corner only as group 11 with 1, so y and z come from the default
        // 0.
        expectPoint(triangle->data().vertices[1], 1, 0, 0);
        // Corners may come in any order; a given fourth corner is kept.
        expectPoint(triangle->data().vertices[3], 9, 0, 0);

        const AcDbSolid* solid = d.as<AcDbSolid>(2);
        ASSERT_TRUE(solid);
        // Object coordinates of the extrusion (0, 0, -1): x turns to -x, z to -z.
        expectPoint(solid->data().points[0], -1, 2, -3);
        // Without a fourth corner, the third is repeated.
        expectPoint(solid->data().points[3], -6, 7, -3);

        const AcDbTrace* trace = d.as<AcDbTrace>(3);
        ASSERT_TRUE(trace);
        EXPECT_EQ(trace->data().thickness, 2.5);
        // The class name is compared too, so that a TRACE does not pass as some other
        // four-cornered entity.
        EXPECT_EQ(className(trace), L"AcDbTrace");
    }
}

// Covers the curves with one flat polyline. The circle lies in a tilted plane, so its centre shows
// whether object coordinates are converted, and the polyline declares more vertices than it holds.
TEST(DxfEntityReader, CurvesKeepThicknessExtrusionAndAngles)
{
    for (DxfFlavour f : kFlavours)
    {
        SCOPED_TRACE(dxfFlavourName(f));
        const Drawing d(
            f,
            dxfEntity(f, "LINE", "8\n0\n10\n1\n20\n2\n30\n3\n11\n4\n21\n5\n31\n6\n39\n7\n") +
                dxfEntity(f, "CIRCLE",
                          "8\n0\n10\n1\n20\n2\n30\n3\n40\n5\n39\n-1.8\n210\n0\n220\n-1\n230\n0\n") +
                dxfEntity(f, "ARC", "8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n50\n90\n51\n180\n") +
                dxfEntity(f, "LWPOLYLINE",
                          "8\n0\n90\n3\n70\n1\n38\n1.5\n39\n2\n10\n0\n20\n0\n42\n0.5\n10\n4\n20\n"
                          "0\n"));
        ASSERT_EQ(d.entities.size(), 4u) << d.load.issues.report();

        const AcDbLine* line = d.as<AcDbLine>(0);
        ASSERT_TRUE(line);
        expectPoint(line->data().endPoint, 4, 5, 6);
        EXPECT_EQ(line->data().thickness, 7);

        const AcDbCircle* circle = d.as<AcDbCircle>(1);
        ASSERT_TRUE(circle);
        // The arbitrary axis of (0, -1, 0) is world X, its second axis world Z.
        expectPoint(circle->data().center, 1, -3, 2);
        EXPECT_EQ(circle->data().thickness, -1.8);
        EXPECT_EQ(circle->data().normal.y, -1);

        const AcDbArc* arc = d.as<AcDbArc>(2);
        ASSERT_TRUE(arc);
        // The file states arc angles in degrees and the entity keeps radians: 90 becomes pi / 2
        // and 180 becomes pi.
        EXPECT_NEAR(arc->data().startAngle, kPi / 2, 1e-15);
        EXPECT_NEAR(arc->data().endAngle, kPi, 1e-15);

        const AcDbPolyline* polyline = d.as<AcDbPolyline>(3);
        ASSERT_TRUE(polyline);
        // Each group 10 starts a vertex and the 42 after it belongs to that vertex. The record
        // holds two, so two are kept although group 90 says 3, and the difference is reported.
        ASSERT_EQ(polyline->data().vertices.size(), 2u);
        EXPECT_EQ(polyline->data().vertices[0].bulge, 0.5);
        EXPECT_TRUE(polyline->data().closed);
        EXPECT_EQ(polyline->data().elevation, 1.5);
        EXPECT_EQ(polyline->data().thickness, 2);
        EXPECT_TRUE(d.load.issues.contains("LWPOLYLINE declares 3 vertices and holds 2"));
    }
}

// A VERTEX record on layer 0; the caller adds the flags and coordinates that decide what kind of
// vertex it is.
std::string vertex(DxfFlavour f, const std::string& groups)
{
    return dxfEntity(f, "VERTEX", "8\n0\n" + groups);
}

// One drawing with every kind of polyline the reader tells apart, chosen by group 70 of the
// POLYLINE: 64 a polyface mesh, 16 a polygon mesh, 8 a 3D polyline, and none of these a 2D
// polyline. The value 1 added to them closes the polyline, or the mesh in its M direction.
TEST(DxfEntityReader, PolylinesBecomeTheKindTheirFlagsName)
{
    for (DxfFlavour f : kFlavours)
    {
        SCOPED_TRACE(dxfFlavourName(f));
        // Vertices with flags 192 (128 + 64) carry points, and those with 128 alone carry a face
        // in groups 71 to 74. The second face names vertex 9 of a mesh that has four, to provoke
        // the issue checked below.
        std::string polyface = dxfEntity(f, "POLYLINE", "8\n0\n66\n1\n70\n64\n71\n4\n72\n2\n");
        for (int i = 0; i < 4; ++i)
            polyface += vertex(f, "70\n192\n10\n" + std::to_string(i) + "\n20\n0\n30\n0\n");
        polyface += vertex(f, "70\n128\n62\n1\n71\n1\n72\n-2\n73\n3\n74\n4\n");
        polyface += vertex(f, "70\n128\n71\n1\n72\n2\n73\n9\n");
        polyface += dxfEntity(f, "SEQEND", "8\n0\n");

        // Flags 17 are 16 + 1, a polygon mesh closed in M only. The sizes 2 x 3 ask for the six
        // vertices written by the loop.
        std::string grid = dxfEntity(f, "POLYLINE", "8\n0\n66\n1\n70\n17\n71\n2\n72\n3\n");
        for (int i = 0; i < 6; ++i)
            grid += vertex(f, "70\n64\n10\n" + std::to_string(i) + "\n20\n0\n30\n0\n");
        grid += dxfEntity(f, "SEQEND", "8\n0\n");

        // Flags 20 are 16 + 4, a mesh with a fitted surface. The 2 x 2 control points have flags
        // 80 (64 + 16) and the 3 x 1 fitted points have 64. There is no group 66 here: the
        // vertices are taken because a POLYLINE is open, not because it announces them.
        std::string smooth =
            dxfEntity(f, "POLYLINE", "8\n0\n70\n20\n71\n2\n72\n2\n73\n3\n74\n1\n75\n6\n");
        for (int i = 0; i < 4; ++i)
            smooth += vertex(f, "70\n80\n10\n" + std::to_string(i) + "\n20\n0\n30\n0\n");
        for (int i = 0; i < 3; ++i)
            smooth += vertex(f, "70\n64\n10\n" + std::to_string(i) + "\n20\n1\n30\n0\n");
        smooth += dxfEntity(f, "SEQEND", "8\n0\n");

        // Flags 9 are 8 + 1, a closed 3D polyline.
        const std::string polyline3d =
            dxfEntity(f, "POLYLINE", "8\n0\n70\n9\n") + vertex(f, "70\n32\n10\n1\n20\n2\n30\n3\n") +
            vertex(f, "70\n32\n10\n4\n20\n5\n30\n6\n") + dxfEntity(f, "SEQEND", "8\n0\n");
        const std::string polyline2d =
            dxfEntity(f, "POLYLINE",
                      "8\n0\n70\n1\n10\n0\n20\n0\n30\n2\n39\n3\n210\n0\n220\n0\n230\n-1\n") +
            vertex(f, "10\n1\n20\n1\n42\n1\n") + vertex(f, "10\n5\n20\n1\n");
        // The last POLYLINE lacks its SEQEND: the LINE after it ends it.
        const Drawing d(f, polyface + grid + smooth + polyline3d + polyline2d +
                               dxfEntity(f, "LINE", "8\n0\n"));
        // Five polylines and the line. The VERTEX and SEQEND records must not show up as entities
        // of their own.
        ASSERT_EQ(d.entities.size(), 6u) << d.load.issues.report();

        const AcDbPolyFaceMesh* mesh = d.as<AcDbPolyFaceMesh>(0);
        ASSERT_TRUE(mesh);
        ASSERT_EQ(mesh->data().vertices.size(), 4u);
        // The face that names a missing vertex is reported but stays in the mesh, so both faces
        // are counted.
        ASSERT_EQ(mesh->data().faces.size(), 2u);
        EXPECT_EQ(mesh->data().faces[0].vertexIndices[1], -2) << "an invisible edge stays marked";
        EXPECT_EQ(mesh->data().faces[0].colorIndex, 1);
        // A face without group 62 has no colour at all, which differs from having some default
        // index.
        EXPECT_FALSE(mesh->data().faces[1].colorIndex.has_value());
        EXPECT_TRUE(d.load.issues.contains("polyface mesh: 1 faces name vertices beyond its 4"));

        const AcDbPolygonMesh* simple = d.as<AcDbPolygonMesh>(1);
        ASSERT_TRUE(simple);
        EXPECT_EQ(simple->data().mSize, 2);
        EXPECT_EQ(simple->data().nSize, 3);
        EXPECT_TRUE(simple->data().mClosed);
        EXPECT_FALSE(simple->data().nClosed);
        EXPECT_EQ(simple->data().vertices.size(), 6u);

        const AcDbPolygonMesh* smoothed = d.as<AcDbPolygonMesh>(2);
        ASSERT_TRUE(smoothed);
        EXPECT_EQ(smoothed->data().polyMeshType, AcDb::kCubicSurfaceMesh);
        // The seven vertices of the smoothed mesh are sorted by their flags, so the 4 control
        // points and the 3 fitted points must not be mixed.
        EXPECT_EQ(smoothed->data().vertices.size(), 4u) << "control points";
        EXPECT_EQ(smoothed->data().fittedVertices.size(), 3u) << "points of the fitted surface";

        const AcDb3dPolyline* spatial = d.as<AcDb3dPolyline>(3);
        ASSERT_TRUE(spatial);
        EXPECT_TRUE(spatial->data().closed);
        expectPoint(spatial->data().vertices[1].position, 4, 5, 6);

        const AcDb2dPolyline* flat = d.as<AcDb2dPolyline>(4);
        ASSERT_TRUE(flat);
        EXPECT_EQ(flat->data().elevation, 2);
        EXPECT_EQ(flat->data().thickness, 3);
        EXPECT_EQ(flat->data().normal.z, -1);
        ASSERT_EQ(flat->data().vertices.size(), 2u);
        EXPECT_EQ(flat->data().vertices[0].bulge, 1);
        EXPECT_EQ(flat->data().vertices[0].position.z, 2) << "vertices lie at the elevation";
        EXPECT_TRUE(d.load.issues.contains("POLYLINE without SEQEND"));
        // The line comes after the polyline it ended, so an unfinished polyline still takes its
        // place in file order.
        EXPECT_EQ(className(d.entities[5]), L"AcDbLine");
    }
}

// The first mesh is sound and the second declares counts that do not fit its data, one far too
// large and one negative. What the record really holds decides the size of the lists.
TEST(DxfEntityReader, MeshKeepsItsCageAndReportsCountsItDoesNotHold)
{
    for (DxfFlavour f : kFlavours)
    {
        SCOPED_TRACE(dxfFlavourName(f));
        const std::string cage = "10\n0\n20\n0\n30\n0\n10\n1\n20\n0\n30\n0\n10\n0\n20\n1\n30\n0\n";
        const Drawing d(f,
                        dxfEntity(f, "MESH",
                                  "8\n0\n100\nAcDbSubDMesh\n71\n2\n72\n0\n91\n2\n92\n3\n" + cage +
                                      "93\n4\n90\n3\n90\n0\n90\n1\n90\n2\n94\n0\n95\n0\n90\n0\n") +
                            dxfEntity(f, "MESH",
                                      "8\n0\n100\nAcDbSubDMesh\n92\n2000000000\n" + cage +
                                          "93\n-7\n90\n3\n90\n0\n"));
        ASSERT_EQ(d.entities.size(), 2u) << d.load.issues.report();
        const AcDbSubDMesh* mesh = d.as<AcDbSubDMesh>(0);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->data().smoothLevel, 2);
        EXPECT_EQ(mesh->data().vertices.size(), 3u);
        // The list is one triangle: the number of corners, 3, and then the vertex indices 0, 1 and
        // 2. The last group 90 of the record comes after group 95 and is not part of it.
        EXPECT_EQ(mesh->data().faceArray, (std::vector<Adesk::Int32>{3, 0, 1, 2}))
            << "edges and overrides after the face list stay out of it";
        EXPECT_EQ(className(mesh), L"AcDbSubDMesh");

        const AcDbSubDMesh* damaged = d.as<AcDbSubDMesh>(1);
        ASSERT_TRUE(damaged);
        EXPECT_EQ(damaged->data().vertices.size(), 3u);
        EXPECT_TRUE(d.load.issues.contains("MESH declares 2000000000 vertices and holds 3"));
        // After the declared -7 the record has two groups 90, the values 3 and 0, which gives the
        // 2 in the message.
        EXPECT_TRUE(d.load.issues.contains("MESH declares -7 face list values and holds 2"));
    }
}

// Covers a plain reference, an array, an array with too many copies and a reference to an
// undefined block. All four must arrive as entities; the last two also raise an issue.
TEST(DxfEntityReader, InsertsShowTheirBlockAndPassOverTheirAttributes)
{
    for (DxfFlavour f : kFlavours)
    {
        SCOPED_TRACE(dxfFlavourName(f));
        // The block is defined as "Door" while the first INSERT asks for "door", so the lookup
        // must not depend on case.
        const std::string door = dxfBlock(f, "Door", "50", dxfEntity(f, "3DFACE", "8\n0\n", "50"));
        const Drawing d(
            f,
            dxfEntity(f, "INSERT",
                      "8\n0\n66\n1\n2\ndoor\n10\n1\n20\n2\n30\n3\n41\n2\n42\n3\n43\n4\n50\n90\n") +
                dxfEntity(f, "ATTRIB", "8\n0\n1\nvalue\n2\nTAG\n") +
                dxfEntity(f, "ATTRIB", "8\n0\n1\nvalue\n2\nTAG2\n") +
                dxfEntity(f, "SEQEND", "8\n0\n") +
                dxfEntity(f, "INSERT", "8\n0\n2\nDoor\n70\n3\n71\n2\n44\n5\n45\n6\n") +
                dxfEntity(f, "INSERT", "8\n0\n2\nDoor\n70\n30000\n71\n30000\n") +
                dxfEntity(f, "INSERT", "8\n0\n2\nWindow\n"),
            door, dxfBlockRecord("Door", "50"));
        ASSERT_EQ(d.entities.size(), 4u) << "attributes belong to their reference";
        const AcDbObjectId doorId = dxfBlockNamed(*d.load.db, L"Door");
        ASSERT_FALSE(doorId.isNull());
        // The 3DFACE of the definition has to be in the block and must not add to the four
        // entities of model space.
        EXPECT_EQ(dxfEntitiesOf(*d.load.db, doorId).size(), 1u);

        const AcDbBlockReference* reference = d.as<AcDbBlockReference>(0);
        ASSERT_TRUE(reference);
        EXPECT_EQ(className(reference), L"AcDbBlockReference");
        EXPECT_EQ(reference->blockTableRecord(), doorId) << "block names ignore case";
        expectPoint(reference->position(), 1, 2, 3);
        EXPECT_EQ(reference->scaleFactors().sz, 4);
        EXPECT_NEAR(reference->rotation(), kPi / 2, 1e-15);

        const AcDbMInsertBlock* array = d.as<AcDbMInsertBlock>(1);
        ASSERT_TRUE(array);
        // Columns or rows in groups 70 and 71 turn an INSERT into an array, which is a class of
        // its own. Group 45 is the spacing of the rows and 44 that of the columns.
        EXPECT_EQ(className(array), L"AcDbMInsertBlock");
        EXPECT_EQ(array->columns(), 3);
        EXPECT_EQ(array->rows(), 2);
        EXPECT_EQ(array->rowSpacing(), 6);

        const AcDbMInsertBlock* huge = d.as<AcDbMInsertBlock>(2);
        ASSERT_TRUE(huge);
        // The file asks for 30000 x 30000, or 900,000,000 copies. The array is cut down to the
        // limit instead of being dropped, and the product is formed as long.
        EXPECT_LE(long{huge->columns()} * huge->rows(), kDxfMaxArrayCopies);
        EXPECT_TRUE(d.load.issues.contains("30000 x 30000 copies exceeds"));

        const AcDbBlockReference* dangling = d.as<AcDbBlockReference>(3);
        ASSERT_TRUE(dangling);
        // A reference without a definition is kept with a null block id, so the caller can still
        // see that it was there.
        EXPECT_TRUE(dangling->blockTableRecord().isNull());
        EXPECT_TRUE(d.load.issues.contains(
            "INSERT of block \"Window\", which the drawing does not define"));
    }
}

// One record type with the class it must become; `why` is shown when the case fails.
struct KindCase
{
    const char* why;
    std::string type;
    std::string groups;
    std::wstring className;
};

// TEXT has to stay first, because the test reads its data at index 0. The types from LEADER on
// have no reader of their own and take the path for unknown entities. A DIMENSION with group 70 of
// 33 is 32 + 1, where the 1 selects the aligned kind.
const KindCase kKindCases[] = {
    {.why = "text", .type = "TEXT", .groups = "1\nDoor\n40\n2.5\n", .className = L"AcDbText"},
    {.why = "point", .type = "POINT", .groups = "10\n1\n", .className = L"AcDbPoint"},
    {.why = "modeller solid",
     .type = "3DSOLID",
     .groups = "1\nline\n3\nmore\n",
     .className = L"AcDb3dSolid"},
    {.why = "modeller region", .type = "REGION", .groups = "", .className = L"AcDbRegion"},
    {.why = "modeller body", .type = "BODY", .groups = "", .className = L"AcDbBody"},
    {.why = "paragraph text", .type = "MTEXT", .groups = "1\nx\n", .className = L"AcDbMText"},
    {.why = "kept as unknown under the host's class",
     .type = "LEADER",
     .groups = "",
     .className = L"AcDbLeader"},
    {.why = "a dimension's class follows its kind",
     .type = "DIMENSION",
     .groups = "70\n33\n",
     .className = L"AcDbAlignedDimension"},
    {.why = "surface",
     .type = "EXTRUDEDSURFACE",
     .groups = "",
     .className = L"AcDbExtrudedSurface"},
    {.why = "a type nobody names",
     .type = "ZZ_CUSTOM",
     .groups = "",
     .className = L"AcDbUnknownEntity"},
};

// All cases go into one drawing, one record each, so case i must come back as entity i.
TEST(DxfEntityReader, EntitiesWithoutSurfaceKeepTheirTypeAndClass)
{
    for (DxfFlavour f : kFlavours)
    {
        SCOPED_TRACE(dxfFlavourName(f));
        std::string records;
        for (const KindCase& c : kKindCases)
            records += dxfEntity(f, c.type, "8\n0\n" + c.groups);
        const Drawing d(f, records);
        // If one record were dropped, every later comparison would be off by one, so the test
        // stops here when the counts differ.
        ASSERT_EQ(d.entities.size(), std::size(kKindCases));
        for (std::size_t i = 0; i < std::size(kKindCases); ++i)
        {
            SCOPED_TRACE(kKindCases[i].why);
            EXPECT_EQ(className(d.entities[i]), kKindCases[i].className);
            const std::wstring type(kKindCases[i].type.begin(), kKindCases[i].type.end());
            // The type name of the file must survive even where the class is only
            // AcDbUnknownEntity. The widening above it goes character by character, which is
            // enough for these ASCII names.
            EXPECT_EQ(dxfEntityType(*d.entities[i]), type);
        }
        const AcDbText* text = d.as<AcDbText>(0);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->data().textString, L"Door");
        EXPECT_EQ(text->data().height, 2.5);
    }
}

// Without a CLASSES entry such a type becomes AcDbUnknownEntity, as the ZZ_CUSTOM case above
// shows. Here group 1 gives the type used in the file and group 2 the class name the entity must
// report. The text is written by hand because the CLASSES section has to come before the entities.
TEST(DxfEntityReader, ACustomEntityTakesItsClassFromTheClassesSection)
{
    const std::string text =
        "0\nSECTION\n2\nCLASSES\n0\nCLASS\n1\nZZ_WIDGET\n2\nZzWidget\n3\nwidget\n90\n0\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n0\nZZ_WIDGET\n8\n0\n0\nENDSEC\n0\nEOF\n";
    const DxfTestLoad load(text);
    ASSERT_EQ(load.modelSpace().size(), 1u);
    EXPECT_EQ(className(load.modelSpace()[0]), L"ZzWidget");
}

// Regression: the loader quoted names in its messages as they were, so a layer name holding a
// terminal's escape codes reached standard error as is, and a 70,000-character name made a
// 70 KB warning line.
TEST(DxfEntityReader, NamesInMessagesAreEscapedAndShort)
{
    const std::string name = "\x1B[31mRot\x07" + std::string(70000, 'x');
    const DxfTestLoad load("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n" + name +
                           "\n0\nENDSEC\n0\nEOF\n");
    // The undefined layer is the only thing to report, so the message examined below is surely the
    // one that quotes the name.
    ASSERT_EQ(load.issues.list().size(), 1u) << load.issues.report();
    const std::string& message = load.issues.list()[0].message;
    EXPECT_LT(message.size(), 120u) << message;
    EXPECT_EQ(message.find('\x1B'), std::string::npos) << message;
    // The control bytes have to appear as readable text such as \x1B, and the letters between them
    // unchanged.
    EXPECT_NE(message.find("layer \"\\x1B[31mRot\\x07xxx"), std::string::npos) << message;
    // The shortened name ends in dots inside the quotes, and the rest of the sentence still
    // follows it.
    EXPECT_NE(message.find("...\" is not defined; created"), std::string::npos) << message;
}

// Each LINE tests one matter: an undefined layer, a true colour with invisibility, and a colour
// index out of range. R12 gets a further line for paper space, written as raw text without a
// handle.
TEST(DxfEntityReader, EveryEntityHasItsHandleOwnerLayerAndColour)
{
    for (DxfFlavour f : kFlavours)
    {
        SCOPED_TRACE(dxfFlavourName(f));
        const Drawing d(f, dxfEntity(f, "LINE", "8\nWalls\n62\n1\n") +
                               dxfEntity(f, "LINE", "8\n0\n62\n256\n420\n254\n60\n1\n") +
                               dxfEntity(f, "LINE", "8\n0\n62\n999\n") +
                               (f == DxfFlavour::kR12 ? "0\nLINE\n8\n0\n67\n1\n" : ""));
        ASSERT_GE(d.entities.size(), 3u);
        EXPECT_STREQ(d.entities[0]->layer(), L"Walls");
        EXPECT_EQ(d.entities[0]->colorIndex(), 1);
        EXPECT_TRUE(d.load.issues.contains("layer \"Walls\" is not defined; created"));
        EXPECT_FALSE(d.entities[0]->layerId().isNull());

        EXPECT_EQ(d.entities[1]->trueColor(), 254u);
        EXPECT_EQ(d.entities[1]->colorIndex(), 5) << "pure blue is palette colour 5";
        EXPECT_EQ(d.entities[1]->visibility(), AcDb::kInvisible);
        // An index that does not exist falls back to the colour of the layer, and the line itself
        // is kept.
        EXPECT_EQ(d.entities[2]->colorIndex(), AcDb::kColorByLayer);
        EXPECT_TRUE(d.load.issues.contains("colour 999 is no colour index"));

        std::set<std::uint64_t> handles;
        for (const AcDbEntity* entity : d.entities)
        {
            EXPECT_FALSE(entity->handle().isNull());
            handles.insert(entity->handle().value());
            EXPECT_EQ(entity->ownerId(), d.load.db->modelSpaceId());
        }
        // The set drops duplicates, so equal sizes mean that no two entities share a handle.
        EXPECT_EQ(handles.size(), d.entities.size()) << "handles are unique";
        if (f == DxfFlavour::kR12)
        {
            EXPECT_EQ(dxfEntitiesOf(*d.load.db, d.load.db->paperSpaceId()).size(), 1u)
                << "group 67 places an entity in paper space";
        }
    }
}

// Three applications on one line: the first holds each value type, the second a hyperlink, and the
// third has braces that do not pair.
TEST(DxfEntityReader, ExtendedDataKeepsEveryValueTypeAndHyperlinks)
{
    const std::string xdata =
        "1001\nLUMORA_TEST\n1000\nt\xE4xt\n1002\n{"
        "\n1003\nWalls\n1005\n1F\n1010\n1\n1020\n2\n1030\n3\n"
        "1040\n0.25\n1070\n-7\n1071\n70000\n1004\n0A1B\n1002\n}\n"
        "1001\nPE_URL\n1000\nhttp://example.com/a\n1002\n{\n1000\nSite\n1002\n{\n1071\n1\n1002\n}\n"
        "1002\n}\n"
        "1001\nBROKEN\n1002\n}\n1000\nkept\n1002\n{\n";
    for (DxfFlavour f : kFlavours)
    {
        SCOPED_TRACE(dxfFlavourName(f));
        const Drawing d(f, dxfEntity(f, "LINE", "8\n0\n" + xdata));
        ASSERT_EQ(d.entities.size(), 1u);
        const std::vector<AcDbXDataGroup>& groups = d.entities[0]->xDataGroups().groups();
        ASSERT_EQ(groups.size(), 3u);
        const std::vector<AcDbXDataItem>& items = groups[0].items;
        // Ten items: the text, the opening brace, the layer, the handle, the point, the real, the
        // two integers, the binary chunk and the closing brace. The groups 1010, 1020 and 1030
        // make a single item, and the application name is not an item.
        ASSERT_EQ(items.size(), 10u);
        EXPECT_EQ(items[0].text, L"t\u00E4xt") << "text in the file's code page";
        EXPECT_EQ(items[2].text, L"Walls");
        EXPECT_EQ(items[3].text, L"1F");
        EXPECT_EQ(items[4].point[2], 3);
        EXPECT_EQ(items[5].point[0], 0.25);
        EXPECT_EQ(items[6].integer, -7);
        // 70000 does not fit in 16 bits, so it shows that group 1071 is read as a wider integer
        // than 1070 needs.
        EXPECT_EQ(items[7].integer, 70000);
        EXPECT_EQ(items[8].binary, (std::vector<unsigned char>{0x0A, 0x1B}));

        ASSERT_EQ(d.entities[0]->hyperlinks().size(), 1u);
        EXPECT_STREQ(d.entities[0]->hyperlinks()[0].name(), L"http://example.com/a");
        EXPECT_STREQ(d.entities[0]->hyperlinks()[0].description(), L"Site");

        // Unpaired braces are mended, so that the data can be kept and written again.
        ASSERT_EQ(groups[2].items.size(), 3u);
        EXPECT_EQ(groups[2].items[2].text, L"}");
        EXPECT_TRUE(d.load.issues.contains("closes no list"));
        EXPECT_TRUE(d.load.issues.contains("unclosed"));
    }
}
} // namespace

// Covers the entities typical of flat drawings: ellipse, spline, hatch, paragraph text and a
// reference with attributes. It can use Drawing and kFlavours although it stands outside the
// unnamed namespace, since they are visible in the whole file.
TEST(DxfEntityReader, CurvesAreasAndParagraphsOf2dDrawings)
{
    // The same group means different things by place. In the polyline path 72 says that bulges
    // follow, while in the edge path it gives the kind of edge: 2 an arc, 4 a spline. Group 97
    // comes twice after the spline, first as 2 fit points and then as 1 source object, so the
    // reader has to go by order and not by code alone.
    const std::string hatch =
        // Elevation, pattern, solid; two paths: a polyline with a bulge, and edges ending in a
        // spline whose fit point count comes before the path's source count; then a seed point.
        "10\n0\n20\n0\n30\n2.5\n210\n0\n220\n0\n230\n1\n2\nSOLID\n70\n1\n71\n0\n91\n2\n"
        "92\n3\n72\n1\n73\n1\n93\n3\n10\n0\n20\n0\n42\n0.5\n10\n4\n20\n0\n10\n4\n20\n3\n97\n0\n"
        "92\n1\n93\n2\n72\n2\n10\n1\n20\n1\n40\n0.5\n50\n0\n51\n180\n73\n0\n"
        "72\n4\n94\n3\n73\n0\n74\n0\n95\n8\n96\n4\n40\n0\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1"
        "\n"
        "40\n1\n10\n0\n20\n0\n10\n1\n20\n1\n10\n2\n20\n1\n10\n3\n20\n0\n97\n2\n11\n0\n21\n0\n11\n3"
        "\n"
        "21\n0\n97\n1\n330\n1F\n75\n1\n76\n1\n98\n1\n10\n9\n20\n9\n";
    for (DxfFlavour f : kFlavours)
    {
        SCOPED_TRACE(dxfFlavourName(f));
        const Drawing d(f,
                        dxfEntity(f, "ELLIPSE",
                                  "8\n0\n10\n1\n20\n2\n30\n0\n11\n3\n21\n0\n31\n0\n40\n0.5\n"
                                  "41\n0\n42\n3.14\n") +
                            dxfEntity(f, "SPLINE",
                                      "8\n0\n70\n8\n71\n2\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n"
                                      "40\n1\n10\n0\n20\n0\n30\n0\n10\n1\n20\n2\n30\n0\n10\n"
                                      "2\n20\n0\n30\n0\n41\n1\n41\n2\n41\n1\n") +
                            dxfEntity(f, "HATCH", "8\n0\n" + hatch) +
                            dxfEntity(f, "MTEXT",
                                      "8\n0\n10\n5\n20\n6\n30\n0\n40\n0.3\n71\n5\n44\n1.5\n"
                                      "11\n0\n21\n1\n31\n0\n3\nfirst \n1\nlast\n") +
                            dxfEntity(f, "INSERT", "8\n0\n2\nDoor\n66\n1\n10\n0\n20\n0\n30\n0\n") +
                            dxfEntity(f, "ATTRIB",
                                      "8\nNotes\n10\n1\n20\n1\n30\n0\n40\n0.2\n1\nD-01\n2\n"
                                      "NUMBER\n70\n0\n72\n1\n74\n2\n11\n2\n21\n2\n31\n0\n") +
                            dxfEntity(f, "ATTRIB", "8\n0\n1\nhidden\n2\nNOTE\n70\n1\n40\n1\n") +
                            dxfEntity(f, "SEQEND", "8\n0\n"));
        // The two ATTRIB records are not counted. No block is defined in this drawing, yet the
        // reference to "Door" still collects them.
        ASSERT_EQ(d.entities.size(), 5u);
        const AcDbEllipse* ellipse = d.as<AcDbEllipse>(0);
        ASSERT_TRUE(ellipse);
        EXPECT_TRUE(ellipse->data().center.isEqualTo({1, 2, 0}));
        EXPECT_TRUE(ellipse->data().majorAxis.isEqualTo({3, 0, 0}));
        EXPECT_EQ(ellipse->data().radiusRatio, 0.5);
        // Unlike the angles of an ARC, the parameters of an ellipse are already in radians and are
        // kept as they are.
        EXPECT_EQ(ellipse->data().endParam, 3.14);

        const AcDbSpline* spline = d.as<AcDbSpline>(1);
        ASSERT_TRUE(spline);
        EXPECT_EQ(spline->data().degree, 2);
        // Six knots fit three control points of degree 2: 3 + 2 + 1.
        EXPECT_EQ(spline->data().knots.size(), 6u);
        ASSERT_EQ(spline->data().controlPoints.size(), 3u);
        EXPECT_TRUE(spline->data().controlPoints[1].isEqualTo({1, 2, 0}));
        // The weights come after all the control points in the record and are matched to them by
        // order.
        EXPECT_EQ(spline->data().weights, (std::vector<double>{1, 2, 1}));

        const AcDbHatch* area = d.as<AcDbHatch>(2);
        ASSERT_TRUE(area);
        const AcDbHatchData& h = area->data();
        EXPECT_TRUE(h.solidFill);
        EXPECT_EQ(h.elevation, 2.5);
        // Group 92 tells the paths apart: 3 contains the value 2, which marks a polyline, and 1
        // does not, so that path is read as edges.
        ASSERT_EQ(h.loops.size(), 2u);
        ASSERT_TRUE(h.loops[0].isPolyline);
        ASSERT_EQ(h.loops[0].vertices.size(), 3u);
        EXPECT_EQ(h.loops[0].vertices[0].bulge, 0.5);
        EXPECT_TRUE(h.loops[0].vertices[2].point.isEqualTo({4, 3}));
        ASSERT_EQ(h.loops[1].edges.size(), 2u);
        const AcDbHatchData::Edge& arc = h.loops[1].edges[0];
        EXPECT_EQ(arc.type, AcDbHatchData::Edge::kCircularArc);
        EXPECT_EQ(arc.radius, 0.5);
        EXPECT_FALSE(arc.counterClockwise);
        const AcDbHatchData::Edge& curve = h.loops[1].edges[1];
        EXPECT_EQ(curve.type, AcDbHatchData::Edge::kSpline);
        // Eight knots belong to four control points of degree 3: 4 + 3 + 1. One value too few or
        // too many would shift the meaning of every group after them.
        EXPECT_EQ(curve.knots.size(), 8u);
        EXPECT_EQ(curve.controlPoints.size(), 4u);
        EXPECT_EQ(curve.fitPoints.size(), 2u) << "the fit points, not the seed point";

        const AcDbMText* paragraph = d.as<AcDbMText>(3);
        ASSERT_TRUE(paragraph);
        // Long text is split: the pieces in group 3 come first and group 1 holds the end. They are
        // joined without a separator, so the space is the one at the end of "first ".
        EXPECT_EQ(paragraph->data().contents, L"first last");
        EXPECT_EQ(paragraph->data().attachment, 5);
        EXPECT_TRUE(paragraph->data().direction.isEqualTo({0, 1, 0}));

        const AcDbBlockReference* reference = d.as<AcDbBlockReference>(4);
        ASSERT_TRUE(reference);
        // Both attributes have to hang on the reference in the order of the file. The second
        // differs in group 70, where the value 1 makes it invisible.
        ASSERT_EQ(reference->attributes().size(), 2u);
        const AcDbAttribute& number = *reference->attributes()[0];
        EXPECT_EQ(number.data().textString, L"D-01");
        EXPECT_EQ(number.tag(), L"NUMBER");
        EXPECT_EQ(number.data().verticalMode, 2) << "group 74, not 73";
        EXPECT_EQ(std::wstring(number.layer()), L"Notes");
        EXPECT_FALSE(number.isInvisible());
        EXPECT_TRUE(reference->attributes()[1]->isInvisible());
    }
}
