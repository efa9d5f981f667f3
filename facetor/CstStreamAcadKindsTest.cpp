// What each kind of entity yields, one small entity per row.
#include <functional>
#include <memory>
#include <numbers>
#include <optional>

#include "facetor/FacetArc.h"
#include "facetor/FacetorTestSupport.h"
#include "host/db/AcDb2dPolyline.h"
#include "host/db/AcDb3dPolyline.h"
#include "host/db/AcDb3dSolid.h"
#include "host/db/AcDbArc.h"
#include "host/db/AcDbCircle.h"
#include "host/db/AcDbFace.h"
#include "host/db/AcDbLine.h"
#include "host/db/AcDbPoint.h"
#include "host/db/AcDbPolyFaceMesh.h"
#include "host/db/AcDbPolygonMesh.h"
#include "host/db/AcDbPolyline.h"
#include "host/db/AcDbSolid.h"
#include "host/db/AcDbSubDMesh.h"
#include "host/db/AcDbText.h"
#include "host/db/AcDbTrace.h"
#include "host/db/AcDbUnknownEntity.h"

namespace
{
constexpr double kPi = std::numbers::pi;
using Corners = std::vector<AcGePoint3d>;

// An axis-aligned box with both corners included. inBox widens it by a small slack on every side.
struct Box
{
    AcGePoint3d min;
    AcGePoint3d max;
};

// One row of the table below. The designated initialisers must name the fields in this order, and
// a row may leave out exact and box, which then check nothing.
struct KindCase
{
    const char* why;
    // Hands a new entity to the caller, who owns it; the test puts it straight into a unique_ptr.
    std::function<AcDbEntity*()> make;
    // Must match both the faces recorded and the stream's own count, so a rejected face belongs in
    // neither.
    std::size_t faces;
    // Every face with its corners in order, when given.
    std::vector<Corners> exact = {};
    // A box every point handed over lies in, when given.
    std::optional<Box> box = std::nullopt;
};

// Turns a function that fills an entity's data into a maker for the table. The entity is
// default-constructed first, so a row sets only what matters to it: the SOLID rows leave points[0]
// alone and expect it at the origin.
template <typename Entity, typename Fill> std::function<AcDbEntity*()> made(Fill fill)
{
    // The filler is captured by copy because the maker is called long after this function has
    // returned; a reference would dangle.
    return [fill]
    {
        auto* entity = new Entity;
        fill(*entity->dataForWrite());
        return entity;
    };
}

// Lays out m rows of n vertices, N running fastest: vertex (i, j) has index i * n + j and stands
// at (j, i, 0). For 2 x 3, index 4 is row 1, column 1, at (1, 1, 0).
AcDbPolygonMeshData grid(int m, int n, bool mClosed, bool nClosed)
{
    AcDbPolygonMeshData d;
    d.mSize = m;
    d.nSize = n;
    d.mClosed = mClosed;
    d.nClosed = nClosed;
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j)
            d.vertices.emplace_back(j, i, 0);
    return d;
}

bool inBox(const AcGePoint3d& p, const Box& box)
{
    // Leaves room for rounding where corners come from sines and cosines. A NaN coordinate fails
    // every comparison and so counts as outside.
    constexpr double e = 1e-9;
    return p.x >= box.min.x - e && p.y >= box.min.y - e && p.z >= box.min.z - e &&
           p.x <= box.max.x + e && p.y <= box.max.y + e && p.z <= box.max.z + e;
}

// The makers run only inside the test, so no entity is built while this table is initialised.
const KindCase kKindCases[] = {
    {.why = "3DFACE whose fourth corner repeats the third is a triangle",
     .make =
         [] {
             return new AcDbFace({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0});
         },
     .faces = 1,
     .exact = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}}},
    {.why = "3DFACE with four corners keeps their order",
     .make =
         [] {
             return new AcDbFace({0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 1});
         },
     .faces = 1,
     .exact = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 1}}}},
    {.why = "SOLID's outline runs corners 1, 2, 4, 3",
     .make = made<AcDbSolid>(
         [](AcDbSolidData& d) {
             // The corners are stored crosswise: in stored order the outline would cross itself,
             // so index 3 has to come before index 2.
             d.points[1] = {1, 0, 0}, d.points[2] = {0, 1, 0}, d.points[3] = {1, 1, 0};
         }),
     .faces = 1,
     .exact = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}}},
    {.why = "SOLID triangle with thickness is a closed prism, oriented outwards",
     .make = made<AcDbSolid>(
         [](AcDbSolidData& d)
         {
             // The fourth corner repeats the third, which makes the base a triangle: two caps and
             // three walls give the 5 faces.
             d.points[1] = {1, 0, 0}, d.points[2] = {0, 1, 0}, d.points[3] = {0, 1, 0};
             // The bottom cap is expected in reverse, (0, 1), (1, 0), (0, 0), so that it faces -Z,
             // while the top cap at z = 2 keeps the base's order and faces +Z.
             d.thickness = 2;
         }),
     .faces = 5,
     .exact = {{{0, 1, 0}, {1, 0, 0}, {0, 0, 0}},
               {{0, 0, 2}, {1, 0, 2}, {0, 1, 2}},
               {{0, 0, 0}, {1, 0, 0}, {1, 0, 2}, {0, 0, 2}},
               {{1, 0, 0}, {0, 1, 0}, {0, 1, 2}, {1, 0, 2}},
               {{0, 1, 0}, {0, 0, 0}, {0, 0, 2}, {0, 1, 2}}}},
    {.why = "TRACE thickness extrudes along its own normal, here -Z",
     .make = made<AcDbTrace>(
         [](AcDbTraceData& d)
         {
             d.points[1] = {1, 0, 0}, d.points[2] = {0, 1, 0}, d.points[3] = {1, 1, 0};
             d.thickness = 1;
             // The box reaches from z = -1 to 0, so extruding along +Z would fail. It also keeps x
             // between 0 and 1, so the corners must not be mirrored into the normal's own axes.
             d.normal = {0, 0, -1};
         }),
     .faces = 6,
     .box = Box{{0, 0, -1}, {1, 1, 0}}},
    {.why = "polyface: signs dropped, 0 ends a face, a two-corner record is no face",
     .make = made<AcDbPolyFaceMesh>(
         [](AcDbPolyFaceMeshData& d)
         {
             d.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
             // Indices count from 1 and a minus sign only hides an edge, so 1, -2, 3 means
             // vertices 0, 1, 2 of the list. The third record is passed over without a reported
             // problem.
             d.faces = {{{1, -2, 3, 0}, {}}, {{-1, 3, 4, 0}, {}}, {{1, 2, 0, 0}, {}}};
         }),
     .faces = 2,
     .exact = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}}}},
    {.why = "regression, polyface index 0 before the last index: the zero is skipped",
     .make = made<AcDbPolyFaceMesh>(
         [](AcDbPolyFaceMeshData& d)
         {
             d.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
             // Taking the zero as the end would leave only corners 1 and 2. Skipping it gives the
             // triangle 1, 2, 4.
             d.faces = {{{1, 2, 0, 4}, {}}};
         }),
     .faces = 1,
     .exact = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}},
    {.why = "regression, fewer than three distinct corners: 3DFACE A B A B has no area",
     .make =
         [] {
             // No two neighbouring corners are equal here, so dropping adjacent repeats would not
             // be enough to reject the face.
             return new AcDbFace({0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0});
         },
     .faces = 0},
    {.why = "regression, fewer than three distinct corners: polyface 1 2 1 2",
     .make = made<AcDbPolyFaceMesh>(
         [](AcDbPolyFaceMeshData& d)
         {
             d.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
             // The second face is sound and must survive its neighbour being left out.
             d.faces = {{{1, 2, 1, 2}, {}}, {{1, 2, 3, 0}, {}}};
         }),
     .faces = 1},
    {.why = "regression, fewer than three distinct corners: MESH face over two places",
     .make = made<AcDbSubDMesh>(
         [](AcDbSubDMeshData& d)
         {
             // Vertices 0 and 2 have different indices but the same place, so corners have to be
             // compared by position and not by index.
             d.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 1, 0}};
             // Each face is a corner count followed by indices from 0: 4 | 0 1 2 1 is flat and
             // left out, 3 | 0 1 3 is kept.
             d.faceArray = {4, 0, 1, 2, 1, 3, 0, 1, 3};
         }),
     .faces = 1},
    {.why = "regression, fewer than three distinct corners: a grid's flat face is left out",
     .make = made<AcDbPolygonMesh>(
         [](AcDbPolygonMeshData& d)
         {
             // The first column's two rows meet in one place, so does the second's: the face
             // between them is A B A B; the next face keeps its corners.
             d.mSize = 2;
             d.nSize = 3;
             // The kept face starts and ends at (1, 0, 0) but still has three distinct places. It
             // is handed over with all four corners, the repeat included.
             d.vertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 1, 0}};
         }),
     .faces = 1,
     .exact = {{{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 0, 0}}}},
    {.why = "polygon mesh 2 x 3 open",
     .make = made<AcDbPolygonMesh>([](AcDbPolygonMeshData& d) { d = grid(2, 3, false, false); }),
     .faces = 2,
     .exact = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
               {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}}}},
    {.why = "polygon mesh closed in N joins the last column to the first",
     .make = made<AcDbPolygonMesh>([](AcDbPolygonMeshData& d) { d = grid(2, 3, false, true); }),
     .faces = 3,
     .exact = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
               {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}},
               {{2, 0, 0}, {0, 0, 0}, {0, 1, 0}, {2, 1, 0}}}},
    {.why = "polygon mesh closed in M and N",
     .make = made<AcDbPolygonMesh>([](AcDbPolygonMeshData& d) { d = grid(3, 3, true, true); }),
     .faces = 9},
    {.why = "smoothed polygon mesh uses its fitted surface",
     .make = made<AcDbPolygonMesh>(
         [](AcDbPolygonMeshData& d)
         {
             d = grid(2, 2, false, false);
             d.polyMeshType = AcDb::kCubicSurfaceMesh;
             // The fitted grid is 3 x 4, giving 2 * 3 = 6 faces, where the 2 x 2 control grid
             // would give one.
             d.mSurfaceDensity = 3;
             d.nSurfaceDensity = 4;
             // The fitted points lie at z = 5 and the control points at z = 0, so the box tells
             // which of the two was used.
             for (int i = 0; i < 3; ++i)
                 for (int j = 0; j < 4; ++j)
                     d.fittedVertices.emplace_back(j, i, 5);
         }),
     .faces = 6,
     .box = Box{{0, 0, 5}, {3, 2, 5}}},
    {.why = "smoothed polygon mesh never fitted falls back to its control points",
     .make = made<AcDbPolygonMesh>(
         [](AcDbPolygonMeshData& d)
         {
             d = grid(2, 2, false, false);
             d.polyMeshType = AcDb::kQuadSurfaceMesh;
             // The densities promise 6 x 6 points but fittedVertices stays empty. Trusting them
             // would read past the list; the one face comes from the 2 x 2 control grid.
             d.mSurfaceDensity = 6;
             d.nSurfaceDensity = 6;
         }),
     .faces = 1},
    {.why = "MESH gives its control cage",
     .make = made<AcDbSubDMesh>(
         [](AcDbSubDMeshData& d)
         {
             d.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
             d.faceArray = {4, 0, 1, 2, 3, 3, 0, 1, 2};
             // A smoothing level must not change the result: the two faces are those of faceArray,
             // unrefined.
             d.smoothLevel = 2;
         }),
     .faces = 2,
     .exact = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}}},
    {.why = "LINE with thickness is one wall",
     .make = made<AcDbLine>(
         [](AcDbLineData& d) {
             // The wall runs along the line at the bottom and back along the top, the corner order
             // that ChordsFollowTheCurve relies on.
             d = {{0, 0, 0}, {2, 0, 0}, 3, AcGeVector3d::kZAxis};
         }),
     .faces = 1,
     .exact = {{{0, 0, 0}, {2, 0, 0}, {2, 0, 3}, {0, 0, 3}}}},
    {.why = "CIRCLE with thickness is an open tube of 50 chords",
     .make = made<AcDbCircle>(
         [](AcDbCircleData& d) {
             // Caps would add to the count, so a face count equal to the number of chords also
             // shows the tube is open.
             d = {{0, 0, 0}, 2, AcGeVector3d::kZAxis, 1};
         }),
     .faces = kMaxArcSegments,
     .box = Box{{-2, -2, 0}, {2, 2, 1}}},
    {.why = "ARC about -Z runs clockwise seen from above, and extrudes downwards",
     .make = made<AcDbArc>(
         [](AcDbArcData& d) {
             // With normal -Z the object X axis is world -X and Y stays +Y, so the arc goes from
             // (-1, 0) to (0, 1). A quarter of 50 chords is 12.5, rounded up to 13.
             d = {{0, 0, 0}, 1, 0, kPi / 2, {0, 0, -1}, 1};
         }),
     .faces = 13,
     .box = Box{{-1, 0, -1}, {0, 1, 0}}},
    {.why = "LWPOLYLINE in the object coordinates of normal +X at elevation 3",
     .make = made<AcDbPolyline>(
         [](AcDbPolylineData& d)
         {
             d.vertices = {{{0, 0}}, {{2, 0}}};
             d.elevation = 3;
             d.thickness = 1;
             // For normal +X the object X axis is world Y and the object Y axis is world Z. Vertex
             // (2, 0) at elevation 3 becomes (3, 2, 0), and the thickness runs from x = 3 to 4.
             d.normal = AcGeVector3d::kXAxis;
         }),
     .faces = 1,
     .exact = {{{3, 0, 0}, {3, 2, 0}, {4, 2, 0}, {4, 0, 0}}}},
    {.why = "closed LWPOLYLINE with thickness: four walls, no caps",
     .make = made<AcDbPolyline>(
         [](AcDbPolylineData& d)
         {
             d.vertices = {{{0, 0}}, {{1, 0}}, {{1, 1}}, {{0, 1}}};
             // The fourth wall joins the last vertex back to the first; left open, the outline
             // would have three.
             d.closed = true;
             d.thickness = 1;
         }),
     .faces = 4},
    {.why = "bulge 1 is a half circle bulging to the right of its chord",
     .make = made<AcDbPolyline>(
         [](AcDbPolylineData& d)
         {
             // A bulge is the tangent of a quarter of the arc's angle and belongs to the vertex
             // that starts the segment. Here tan(pi / 4) = 1 gives half a turn, so 25 of the 50
             // chords, dipping to y = -1.
             d.vertices = {{{0, 0}, 1.0}, {{2, 0}}};
             d.thickness = 1;
         }),
     .faces = 25,
     .box = Box{{0, -1, 0}, {2, 0, 1}}},
    {.why = "splined 2D POLYLINE: the frame's control points are left out",
     .make = made<AcDb2dPolyline>(
         [](AcDb2dPolylineData& d)
         {
             // The middle vertex, marked 16, is the control point. Without it (0, 0, 0) joins (1,
             // 0, 0) in one wall; with it there would be two walls by way of (5, 5, 0).
             d.vertices = {
                 {{0, 0, 0}, 0, 0, 0, 8}, {{5, 5, 0}, 0, 0, 0, 16}, {{1, 0, 0}, 0, 0, 0, 8}};
             d.polyType = AcDb::k2dCubicSplinePoly;
             d.thickness = 1;
         }),
     .faces = 1,
     .exact = {{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}}},
    {.why = "wire without thickness",
     .make = made<AcDbCircle>(
         [](AcDbCircleData& d) {
             // The same circle as the tube above but for its thickness. Having nothing to show is
             // still a success, not a problem.
             d = {{0, 0, 0}, 2, AcGeVector3d::kZAxis, 0};
         }),
     .faces = 0},
    {.why = "3D polyline has no surface",
     .make = made<AcDb3dPolyline>(
         [](AcDb3dPolylineData& d) {
             d.vertices = {{{0, 0, 0}}, {{1, 0, 0}}, {{1, 1, 0}}};
         }),
     .faces = 0},
    {.why = "text",
     .make = made<AcDbText>([](AcDbTextData& d) { d.textString = L"x", d.height = 1; }),
     .faces = 0},
    {.why = "point with thickness",
     .make = made<AcDbPoint>([](AcDbPointData& d) { d.thickness = 1; }),
     .faces = 0},
    {.why = "modeller solid",
     .make = made<AcDb3dSolid>([](AcDbAcisData& d) { d.satText = "body"; }),
     .faces = 0},
    {.why = "dimension",
     .make = [] { return new AcDbUnknownEntity(L"AcDbRotatedDimension", L"DIMENSION"); },
     .faces = 0},
};

// Runs every row through a fresh stream, so no faces, points or problems carry over. The checks
// are EXPECT, so one failing row does not hide the rows after it.
TEST(CstStreamAcadKinds, EachKindYieldsWhatItShows)
{
    for (const KindCase& c : kKindCases)
    {
        std::unique_ptr<AcDbEntity> entity(c.make());
        RecordingStream stream;
        EXPECT_TRUE(stream.stream(entity.get(), 1)) << c.why;
        EXPECT_EQ(stream.faces.size(), c.faces) << c.why;
        // The stream's own count is added up piece by piece as the sink finishes them, separately
        // from what the recorder saw.
        EXPECT_EQ(stream.lastStreamFaceCount(), c.faces) << c.why;
        // The size test keeps the loop from indexing past the recorded faces; a wrong count has
        // already been reported above.
        if (!c.exact.empty() && stream.faces.size() == c.exact.size())
        {
            for (std::size_t i = 0; i < c.exact.size(); ++i)
                EXPECT_TRUE(sameCorners(stream.faces[i].corners, c.exact[i]))
                    << c.why << ", face " << i;
        }
        if (c.box)
        {
            for (const AcGePoint3d& p : stream.points)
                EXPECT_TRUE(inBox(p, *c.box))
                    << c.why << ": (" << p.x << ", " << p.y << ", " << p.z << ")";
        }
        // Faces without area are dropped quietly in these rows. Only damaged data may be reported,
        // as the last test checks.
        EXPECT_TRUE(stream.problems().empty()) << c.why;
    }
}

TEST(CstStreamAcadKinds, ChordsFollowTheCurve)
{
    // Every chord end lies on the circle, and the middle of every chord strays from it by no more
    // than the tolerance: the tube's bottom ring checked against radius 2.
    AcDbCircle circle;
    *circle.dataForWrite() = {{5, 0, 0}, 2, AcGeVector3d::kZAxis, 1};
    RecordingStream stream;
    stream.stream(&circle, 1);
    for (const RecordedFace& face : stream.faces)
    {
        // Corners 0 and 1 are the bottom edge of a wall, so both lie in the circle's plane z = 0.
        const AcGePoint3d& a = face.corners[0];
        const AcGePoint3d& b = face.corners[1];
        EXPECT_NEAR(a.distanceTo({5, 0, 0}), 2.0, 1e-9);
        const AcGePoint3d middle((a.x + b.x) / 2, (a.y + b.y) / 2, 0);
        // The tolerance is relative, hence the factor 2.0 for the radius. With 50 chords the
        // middle strays by 2 * (1 - cos(pi / 50)), about 0.0039.
        EXPECT_LE(2.0 - middle.distanceTo({5, 0, 0}), 2.0 * kRelativeChordTolerance + 1e-12);
    }
    EXPECT_TRUE(near(stream.faces.back().corners[1], stream.faces.front().corners[0]))
        << "the tube closes";
}

struct SegmentCase
{
    const char* why;
    // In radians and signed; negative means clockwise.
    double sweep;
    int segments;
};

// The count must stay between 1 and kMaxArcSegments whatever the sweep. Converting NaN or 1e300 to
// int is undefined in C++, so such values need bounding before the conversion.
TEST(CstStreamAcadKinds, ArcSegmentCountsAreBounded)
{
    const SegmentCase cases[] = {
        {.why = "full turn", .sweep = 2 * kPi, .segments = kMaxArcSegments},
        {.why = "clockwise counts the same", .sweep = -2 * kPi, .segments = kMaxArcSegments},
        {.why = "a sliver still gets a chord", .sweep = 1e-12, .segments = 1},
        {.why = "no sweep", .sweep = 0, .segments = 1},
        {.why = "an absurd sweep is bounded", .sweep = 1e300, .segments = kMaxArcSegments},
        {.why = "a non-finite sweep", .sweep = std::nan(""), .segments = 1},
    };
    for (const SegmentCase& c : cases)
        EXPECT_EQ(arcSegmentCount(c.sweep), c.segments) << c.why;
}

struct DamageCase
{
    const char* why;
    std::function<AcDbEntity*()> make;
    // The good faces that must still come through.
    std::size_t faces;
    // Only part of the reported text, since the sink puts the entity's place in front of it.
    const wchar_t* message;
};

// Damage makes stream() return false, yet the sound faces are still handed over and all faces with
// the same fault share one message.
TEST(CstStreamAcadKinds, DamagedMeshesKeepTheirGoodFacesAndSaySo)
{
    const DamageCase cases[] = {
        {.why = "polyface face naming vertex 9 of 3",
         .make = made<AcDbPolyFaceMesh>(
             [](AcDbPolyFaceMeshData& d)
             {
                 d.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
                 // INT32_MIN has no positive counterpart in 32 bits, so dropping its sign needs
                 // care. It counts as a missing vertex along with 9, hence 2 faces in the message.
                 d.faces = {{{1, 2, 9, 0}, {}}, {{1, 2, 3, 0}, {}}, {{INT32_MIN, 1, 2, 0}, {}}};
             }),
         .faces = 1,
         .message = L"2 faces name a vertex the mesh does not have (of 3 vertices); left out"},
        {.why = "regression, polyface index 0 before the last index leaving two corners",
         .make = made<AcDbPolyFaceMesh>(
             [](AcDbPolyFaceMeshData& d)
             {
                 d.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
                 // Skipping the zeros leaves corners 1 and 3. Unlike the trailing zeros of 1 2 0 0
                 // in the table above, zeros before a later index make this damage worth
                 // reporting.
                 d.faces = {{{1, 0, 0, 3}, {}}, {{1, 2, 3, 0}, {}}};
             }),
         .faces = 1,
         .message = L"1 face has fewer than three corners besides unused ones; left out"},
        {.why = "MESH face list running past its end",
         .make = made<AcDbSubDMesh>(
             [](AcDbSubDMeshData& d)
             {
                 d.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
                 // The second face announces 4 corners but only 2 entries remain, so reading it in
                 // full would run past the list.
                 d.faceArray = {3, 0, 1, 2, 4, 0, 1};
             }),
         .faces = 1,
         .message = L"the face list ends inside a face; the rest of it is left out"},
        {.why = "MESH face with a negative index",
         .make = made<AcDbSubDMesh>(
             [](AcDbSubDMeshData& d)
             {
                 d.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
                 // MESH indices have no sign to drop, so -1 is a bad index. The bad face comes
                 // first: its count must still be stepped over to reach the good one.
                 d.faceArray = {3, 0, -1, 2, 3, 0, 1, 2};
             }),
         .faces = 1,
         .message = L"1 face names a vertex the mesh does not have (of 3 vertices); left out"},
        {.why = "polygon mesh whose sizes do not match its vertices",
         .make = made<AcDbPolygonMesh>(
             [](AcDbPolygonMeshData& d)
             {
                 d = grid(2, 3, false, false);
                 // The sizes now claim 900,000,000 vertices where grid() made 6, so they must be
                 // checked against the list before any face is built.
                 d.nSize = 30000;
                 d.mSize = 30000;
             }),
         .faces = 0,
         .message = L"a mesh of 30000 x 30000 vertices holds 6; left out"},
    };
    for (const DamageCase& c : cases)
    {
        std::unique_ptr<AcDbEntity> entity(c.make());
        RecordingStream stream;
        EXPECT_FALSE(stream.stream(entity.get(), 1)) << c.why;
        EXPECT_EQ(stream.faces.size(), c.faces) << c.why;
        // An ASSERT, because front() on an empty list is undefined. It ends the whole test, so
        // later rows do not run.
        ASSERT_EQ(stream.problems().size(), 1u) << c.why;
        const std::wstring& problem = stream.problems().front();
        // The entity is in no database and has no handle, so its place is given by class name,
        // which begins with AcDb for each of these kinds.
        EXPECT_NE(problem.find(L"entity without handle (AcDb"), std::wstring::npos) << c.why;
        EXPECT_NE(problem.find(c.message), std::wstring::npos) << c.why;
    }
}
} // namespace
