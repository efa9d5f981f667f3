// A drawing's 2D content: handed over only when asked for, counted when left out.
#include <cmath>
#include <numbers>

#include "facetor/FacetText.h"
#include "facetor/FacetorTestSupport.h"
#include "host/db/AcDb3dPolyline.h"
#include "host/db/AcDbArc.h"
#include "host/db/AcDbAttribute.h"
#include "host/db/AcDbCircle.h"
#include "host/db/AcDbEllipse.h"
#include "host/db/AcDbHatch.h"
#include "host/db/AcDbLine.h"
#include "host/db/AcDbMInsertBlock.h"
#include "host/db/AcDbMText.h"
#include "host/db/AcDbPolyline.h"
#include "host/db/AcDbSpline.h"
#include "host/db/AcDbText.h"

namespace
{
constexpr double kPi = std::numbers::pi;

// Records wires, texts and the faces of shells as a consumer sees them.
class FlatStream : public CstStreamAcad
{
  public:
    // The database is optional: entities that stand alone are streamed without one, while the
    // tests with block references pass the drawing's, where the block records are kept.
    explicit FlatStream(CstStreamAcad::FlatContent content, const AcDbDatabase* db = nullptr)
        : CstStreamAcad(db)
    {
        setFlatContent(content);
    }

    // All three lists grow with every stream() call, so a test that checks one entity at a time
    // clears the list it reads before streaming the next.
    std::vector<std::vector<AcGePoint3d>> wires;
    std::vector<CFacetText> texts;
    std::vector<std::vector<AcGePoint3d>> faces;

    // The area of the faces handed over (each fanned from its first corner).
    double faceArea() const
    {
        // Half the length of each cross product is one triangle's area: a square of side 2 gives 2
        // + 2 = 4. Lengths carry no sign, so the sum is exact for flat convex faces, but the fan
        // of a concave one would add what should cancel. A face of fewer than three corners adds
        // nothing.
        double area = 0.0;
        for (const auto& face : faces)
            for (std::size_t k = 1; k + 1 < face.size(); ++k)
                area += (face[k] - face[0]).crossProduct(face[k + 1] - face[0]).length() / 2.0;
        return area;
    }

  protected:
    void emitPolyline(Adesk::UInt32 count, const AcGePoint3d* points) override
    {
        // The points are copied because Sink::addWire passes a local buffer that is gone once it
        // returns.
        wires.emplace_back(points, points + count);
    }
    void emitText(const CFacetText& text) override { texts.push_back(text); }
    void emitShell(Adesk::UInt32, const AcGePoint3d* vertices, Adesk::UInt32 size,
                   const Adesk::Int32* list, const AcGiEdgeData*, const AcGiFaceData*,
                   const AcGiVertexData*, const resbuf*, bool) override
    {
        // The list is a run of faces, each a corner count followed by that many indices into the
        // vertices. With {3, 0, 1, 2, 4, 0, 2, 3, 4} the faces start at 0 and 4, and the next step
        // to 9 ends the loop.
        for (Adesk::UInt32 at = 0; at < size; at += static_cast<Adesk::UInt32>(list[at]) + 1)
        {
            std::vector<AcGePoint3d>& face = faces.emplace_back();
            for (Adesk::Int32 k = 1; k <= list[at]; ++k)
                face.push_back(vertices[list[at + k]]);
        }
    }
};

constexpr CstStreamAcad::FlatContent kAll{.wires = true, .fills = true, .text = true};

// Builds an entity on the heap and lets the callback fill its data in place. The caller gets a raw
// pointer and has to hand it to an owner, here a unique_ptr or the test drawing.
template <typename Entity, typename Fill> Entity* make(Fill fill)
{
    auto* entity = new Entity;
    fill(*entity->dataForWrite());
    return entity;
}

// The corners run counterclockwise from the origin. The first is not repeated, as the closed flag
// supplies the fourth side. The width lies half on either side of this line.
AcDbPolyline* squareRing(double side, double width)
{
    return make<AcDbPolyline>(
        [&](AcDbPolylineData& d)
        {
            for (const auto& [x, y] : {std::pair{0.0, 0.0}, {side, 0.0}, {side, side}, {0.0, side}})
                d.vertices.push_back({AcGePoint2d(x, y)});
            d.closed = true;
            d.constantWidth = width;
        });
}

// Sets bit 2 and isPolyline together so that the two cannot disagree; callers pass only the other
// flags. The 0.0 beside each point keeps the sides straight.
AcDbHatchData::Loop polylineLoop(std::vector<AcGePoint2d> points, unsigned flags)
{
    AcDbHatchData::Loop loop;
    loop.flags = flags | 2;
    loop.isPolyline = true;
    for (const AcGePoint2d& p : points)
        loop.vertices.push_back({p, 0.0});
    return loop;
}
} // namespace

TEST(CstStreamAcadFlat, EveryKindIsLeftOutAndCountedUnlessAskedFor)
{
    // The same six entities go through both streams below, so the counts of what is left out and
    // of what is handed over can be compared one to one.
    std::vector<std::unique_ptr<AcDbEntity>> entities;
    entities.emplace_back(make<AcDbLine>([](AcDbLineData& d) { d.endPoint = {1, 0, 0}; }));
    entities.emplace_back(make<AcDbCircle>([](AcDbCircleData& d) { d.radius = 1; }));
    entities.emplace_back(make<AcDbEllipse>([](AcDbEllipseData& d) { d.radiusRatio = 0.5; }));
    entities.emplace_back(squareRing(4, 0.5));
    entities.emplace_back(make<AcDbText>(
        [](AcDbTextData& d)
        {
            d.height = 1;
            d.textString = L"A";
        }));
    entities.emplace_back(make<AcDbHatch>(
        [](AcDbHatchData& d)
        {
            d.solidFill = true;
            d.loops.push_back(polylineLoop({{0, 0}, {1, 0}, {1, 1}}, 1));
        }));
    FlatStream off({});
    // Leaving content out is not a failure: stream() still returns true, and only the counts tell
    // that something is missing.
    for (const auto& entity : entities)
        EXPECT_TRUE(off.stream(entity.get(), 1));
    EXPECT_TRUE(off.wires.empty() && off.texts.empty() && off.faces.empty());
    // The wide ring counts twice: its area is left out, and so is its centre line, which is what
    // exportLines alone would draw of it.
    EXPECT_EQ(off.withheldContent().wires, 4u);
    // The two fills are the area of the wide ring and the solid hatch.
    EXPECT_EQ(off.withheldContent().fills, 2u);
    EXPECT_EQ(off.withheldContent().text, 1u);

    FlatStream on(kAll);
    for (const auto& entity : entities)
        EXPECT_TRUE(on.stream(entity.get(), 1));
    EXPECT_EQ(on.wires.size(), 3u) << "line, circle, ellipse; the wide ring is an area";
    EXPECT_EQ(on.texts.size(), 1u);
    // The count covers the last stream() call alone. The hatch is last in the list, so the faces
    // of the ring before it do not show here.
    EXPECT_EQ(on.lastStreamFaceCount(), 1u) << "the hatch's one triangle";
    EXPECT_EQ(on.withheldContent().wires + on.withheldContent().fills, 0u);
}

TEST(CstStreamAcadFlat, WiresFollowTheirCurves)
{
    FlatStream stream(kAll);
    AcDbLine line;
    line.dataForWrite()->endPoint = {3, 4, 0};
    // Both ends stay at the origin. Sink::addWire drops a point that lies on its predecessor and
    // emits nothing when fewer than two remain.
    AcDbLine point; // no length: nothing to draw
    AcDbLine thick;
    thick.dataForWrite()->endPoint = {1, 0, 0};
    thick.dataForWrite()->thickness = 2; // a band, as before, and no wire
    for (AcDbEntity* e : std::initializer_list<AcDbEntity*>{&line, &point, &thick})
        stream.stream(e, 1);
    ASSERT_EQ(stream.wires.size(), 1u);
    EXPECT_TRUE(sameCorners(stream.wires[0], {{0, 0, 0}, {3, 4, 0}}));
    stream.wires.clear();

    AcDbCircle circle;
    circle.dataForWrite()->center = {1, 1, 0};
    circle.dataForWrite()->radius = 2;
    stream.stream(&circle, 1);
    ASSERT_EQ(stream.wires.size(), 1u);
    const std::vector<AcGePoint3d>& round = stream.wires[0];
    // Sink::addWire removes a last point equal to the first and then appends the first again, so a
    // closed curve is closed once whether or not its sampling already repeated the start.
    EXPECT_TRUE(near(round.front(), round.back())) << "a closed curve ends where it began";
    // Only the sampled points have to lie on the circle; the chords between them cut inside it.
    for (const AcGePoint3d& p : round)
        EXPECT_NEAR((p - AcGePoint3d(1, 1, 0)).length(), 2.0, 1e-9);

    AcDbEllipse ellipse;
    ellipse.dataForWrite()->majorAxis = {2, 0, 0};
    ellipse.dataForWrite()->radiusRatio = 0.5;
    ellipse.dataForWrite()->startParam = 0;
    // A quarter of the ellipse: parameter 0 is the end of the major axis, (2, 0), and pi / 2 the
    // end of the minor one, at 2 * 0.5 = 1, so (0, 1).
    ellipse.dataForWrite()->endParam = kPi / 2;
    stream.wires.clear();
    stream.stream(&ellipse, 1);
    ASSERT_EQ(stream.wires.size(), 1u);
    EXPECT_TRUE(near(stream.wires[0].front(), {2, 0, 0}));
    EXPECT_TRUE(near(stream.wires[0].back(), {0, 1, 0}));
    for (const AcGePoint3d& p : stream.wires[0])
        EXPECT_NEAR(p.x * p.x / 4 + p.y * p.y, 1.0, 1e-9);

    // A clamped cubic spline runs from its first to its last control point, within its hull.
    AcDbSpline spline;
    spline.dataForWrite()->controlPoints = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}};
    // Four control points of degree 3 need 4 + 3 + 1 = 8 knots. Four equal knots at each end clamp
    // the curve to its end points and leave a single Bezier segment.
    spline.dataForWrite()->knots = {0, 0, 0, 0, 1, 1, 1, 1};
    stream.wires.clear();
    stream.stream(&spline, 1);
    ASSERT_EQ(stream.wires.size(), 1u);
    EXPECT_TRUE(near(stream.wires[0].front(), {0, 0, 0}));
    EXPECT_TRUE(near(stream.wires[0].back(), {4, 0, 0}));
    // More points than the four control points shows that the curve was sampled and not its
    // control polygon joined up.
    EXPECT_GT(stream.wires[0].size(), 8u);
    // The middle of a symmetric cubic Bezier lies at 3/4 of its inner control points' height.
    bool middleSeen = false;
    // At parameter 1/2 the weights are 1/8, 3/8, 3/8, 1/8, so x = 3/8 + 9/8 + 4/8 = 2 and y = 3/4
    // * 2 = 1.5. The sampling has to place a point exactly there: a step that jumps over the
    // middle fails this check even if its points lie on the curve.
    for (const AcGePoint3d& p : stream.wires[0])
        middleSeen = middleSeen || near(p, {2, 1.5, 0});
    EXPECT_TRUE(middleSeen);

    AcDb3dPolyline spatial;
    spatial.dataForWrite()->vertices = {{{0, 0, 0}}, {{1, 0, 1}}, {{1, 1, 2}}};
    spatial.dataForWrite()->closed = true;
    stream.wires.clear();
    stream.stream(&spatial, 1);
    ASSERT_EQ(stream.wires.size(), 1u);
    // Three vertices give four points, the first one repeated to close the ring, and each keeps
    // its own height.
    EXPECT_TRUE(sameCorners(stream.wires[0], {{0, 0, 0}, {1, 0, 1}, {1, 1, 2}, {0, 0, 0}}));
}

TEST(CstStreamAcadFlat, WiresInBlocksAndArraysArePlacedAsFacesAre)
{
    TestDrawing drawing;
    const AcDbObjectId block = drawing.addBlock(L"Tick");
    drawing.put(make<AcDbLine>([](AcDbLineData& d) { d.endPoint = {1, 0, 0}; }), block);
    auto* array = new AcDbMInsertBlock;
    array->setBlockTableRecord(block);
    array->setPosition({10, 0, 0});
    array->setColumns(2);
    array->setRows(2);
    array->setColumnSpacing(5);
    array->setRowSpacing(3);
    const AcDbObjectId id = drawing.put(array);
    FlatStream stream(kAll, &drawing.db);
    drawing.stream(stream, id);
    // One line in the block times two columns and two rows. The copies start at x = 10 or 10 + 5
    // and y = 0 or 0 + 3. Only the first and the last are compared, so the order of the two
    // between is left open.
    ASSERT_EQ(stream.wires.size(), 4u);
    EXPECT_TRUE(sameCorners(stream.wires[0], {{10, 0, 0}, {11, 0, 0}}));
    EXPECT_TRUE(sameCorners(stream.wires[3], {{15, 3, 0}, {16, 3, 0}}));
}

TEST(CstStreamAcadFlat, WidePolylinesCoverTheirArea)
{
    // A closed square of side 4 drawn 0.5 wide: a frame from 3.5 to 4.5 across, mitred.
    FlatStream stream(kAll);
    std::unique_ptr<AcDbPolyline> ring(squareRing(4, 0.5));
    stream.stream(ring.get(), 1);
    // One mitred trapezoid per side: 4.5 long outside and 3.5 inside, 0.5 wide, hence an area of 2
    // each and 8 in all, which equals 20.25 - 12.25.
    EXPECT_EQ(stream.faces.size(), 4u);
    EXPECT_NEAR(stream.faceArea(), 4.5 * 4.5 - 3.5 * 3.5, 1e-9);

    // A segment that narrows from 2 to 0 is a triangle; a half circle of radius 1 drawn 0.2 wide
    // is half an annulus, up to the chords.
    std::unique_ptr<AcDbPolyline> taper(make<AcDbPolyline>(
        [](AcDbPolylineData& d) {
            // After the point come the bulge, the start width and the end width. A length of 3 and
            // widths from 2 to 0 give 3 * 2 / 2 = 3.
            d.vertices = {{AcGePoint2d(0, 0), 0.0, 2.0, 0.0}, {AcGePoint2d(3, 0)}};
        }));
    stream.faces.clear();
    stream.stream(taper.get(), 1);
    EXPECT_NEAR(stream.faceArea(), 3.0, 1e-9);
    std::unique_ptr<AcDbPolyline> bay(make<AcDbPolyline>(
        [](AcDbPolylineData& d) {
            // A bulge is the tangent of a quarter of the arc's angle, so 1.0 is a half circle.
            // Between x = -1 and 1 its radius is 1, and the width of 0.2 puts the edges at radii
            // 0.9 and 1.1.
            d.vertices = {{AcGePoint2d(-1, 0), 1.0, 0.2, 0.2}, {AcGePoint2d(1, 0)}};
        }));
    stream.faces.clear();
    stream.stream(bay.get(), 1);
    EXPECT_NEAR(stream.faceArea(), kPi / 2 * (1.1 * 1.1 - 0.9 * 0.9), 2e-3);
    for (const auto& face : stream.faces)
        EXPECT_GT(faceNormal(face).z, 0.0) << "every face turns about the polyline's normal";
}

TEST(CstStreamAcadFlat, SolidHatchesAreTriangulatedWithTheirHoles)
{
    FlatStream stream(kAll);
    AcDbHatch hatch;
    // The reference stays bound to the hatch's own data, so the later changes through d alter what
    // the next stream() call sees.
    AcDbHatchData& d = *hatch.dataForWrite();
    d.solidFill = true;
    d.elevation = 2;
    d.loops.push_back(polylineLoop({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1));
    // The hole turns the same way as the outer loop: what is cut out has to follow from how the
    // loops nest, not from their direction.
    d.loops.push_back(polylineLoop({{2, 2}, {4, 2}, {4, 4}, {2, 4}}, 16));
    stream.stream(&hatch, 1);
    // Any triangulation of a polygon of n corners with h holes has n + 2h - 2 triangles.
    EXPECT_EQ(stream.faces.size(), 8u);
    EXPECT_NEAR(stream.faceArea(), 100.0 - 4.0, 1e-9);
    for (const auto& face : stream.faces)
        for (const AcGePoint3d& p : face)
            EXPECT_DOUBLE_EQ(p.z, 2.0) << "at the hatch's elevation";

    // An island in the hole is filled again (the odd rule of a hatch's normal style), and a
    // loop turning the other way changes nothing.
    d.loops.push_back(polylineLoop({{2.5, 2.5}, {2.5, 3.5}, {3.5, 3.5}, {3.5, 2.5}}, 16));
    stream.faces.clear();
    stream.stream(&hatch, 1);
    EXPECT_NEAR(stream.faceArea(), 100.0 - 4.0 + 1.0, 1e-9);
    // Takes the island out again, leaving the outer loop and its hole for the patterned case at
    // the end.
    d.loops.pop_back();

    // An edge path: a half disc from a line and a clockwise arc edge (stored mirrored).
    AcDbHatch disc;
    AcDbHatchData& e = *disc.dataForWrite();
    e.solidFill = true;
    AcDbHatchData::Loop& loop = e.loops.emplace_back();
    loop.edges.resize(2);
    loop.edges[0].start = {-1, 0};
    loop.edges[0].end = {1, 0};
    loop.edges[1].type = AcDbHatchData::Edge::kCircularArc;
    loop.edges[1].radius = 1;
    // Read without mirroring, pi to 2 pi would pass 3 pi / 2, the lowest point (0, -1). With the
    // angles negated the arc passes -3 pi / 2, the top (0, 1).
    loop.edges[1].startAngle = kPi;
    loop.edges[1].endAngle = 2 * kPi;
    loop.edges[1].counterClockwise = false; // from 0 back round to pi through the top
    stream.faces.clear();
    stream.stream(&disc, 1);
    EXPECT_NEAR(stream.faceArea(), kPi / 2, 1e-2);
    // Both halves of the disc have the same area, so only this check on y tells whether the arc
    // was mirrored. The small tolerance allows for rounding at the arc's ends on the x axis.
    for (const auto& face : stream.faces)
        for (const AcGePoint3d& p : face)
            EXPECT_GE(p.y, -1e-12) << "the upper half";

    // A patterned hatch shows lines, not an area.
    d.solidFill = false;
    stream.faces.clear();
    stream.stream(&hatch, 1);
    EXPECT_TRUE(stream.faces.empty());
}

TEST(CstStreamAcadFlat, TextStandsInItsPlaceAndPlane)
{
    FlatStream stream(kAll);
    AcDbText text;
    AcDbTextData& d = *text.dataForWrite();
    d.position = {1, 1, 0};
    // Differs from the position on purpose, so that the check below shows which of the two points
    // was used.
    d.alignmentPoint = {5, 5, 0};
    d.height = 2;
    d.rotation = kPi / 2;
    d.horizontalMode = 1; // centred
    d.verticalMode = 2;   // middle
    d.textString = L"45%%d %%uA";
    stream.stream(&text, 1);
    ASSERT_EQ(stream.texts.size(), 1u);
    const CFacetText& t = stream.texts[0];
    EXPECT_TRUE(near(t.position, {5, 5, 0})) << "a justified text stands at its alignment point";
    // The directions are added to the origin because near compares points. A quarter turn takes
    // reading along x to y, and up from y to -x.
    EXPECT_TRUE(near(AcGePoint3d::kOrigin + t.direction, {0, 1, 0}));
    EXPECT_TRUE(near(AcGePoint3d::kOrigin + t.up, {-1, 0, 0}));
    EXPECT_EQ(t.horizontal, CFacetText::Horizontal::kCenter);
    EXPECT_EQ(t.vertical, CFacetText::Vertical::kMiddle);
    // %%d becomes the degree sign, while %%u only switches underlining and leaves no character
    // behind.
    EXPECT_EQ(t.text, L"45\u00B0 A");

    AcDbMText paragraph;
    AcDbMTextData& m = *paragraph.dataForWrite();
    m.location = {0, 10, 0};
    m.height = 1;
    m.attachment = 9; // bottom right
    m.contents = L"{\\fArial|b1;Plan}\\P1\\S1^2; \\U+00D7 2";
    stream.texts.clear();
    stream.stream(&paragraph, 1);
    ASSERT_EQ(stream.texts.size(), 1u);
    // The font code and its braces vanish and \P breaks the line. The 11/2 is a plain 1 followed
    // by the stacked fraction 1/2, joined without a space.
    EXPECT_EQ(stream.texts[0].text, L"Plan\n11/2 \u00D7 2");
    EXPECT_EQ(stream.texts[0].horizontal, CFacetText::Horizontal::kRight);
    EXPECT_EQ(stream.texts[0].vertical, CFacetText::Vertical::kBottom);
    // The paragraph sets no spacing of its own, so this is the default for a height of 1.
    EXPECT_NEAR(stream.texts[0].lineSpacing, 5.0 / 3.0, 1e-12);
}

TEST(CstStreamAcadFlat, ParagraphCodesBecomePlainText)
{
    // A code with an argument, such as \H2.5x;, is dropped up to its semicolon, and without one up
    // to the end of the text. \L and \l take no argument, so the letters right after them stay. An
    // escaped backslash or brace is kept as a plain character.
    const struct
    {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {L"a\\Pb", L"a\nb"},
        {L"\\H2.5x;big\\~one", L"big one"},
        {L"\\\\ \\{x\\}", L"\\ {x}"},
        {L"\\C1;red\\Lunder\\l", L"redunder"},
        {L"100%%%", L"100%"},
        {L"%%p0.5", L"\u00B10.5"},
        {L"unterminated \\H2", L"unterminated "},
    };
    // The input's length is printed on failure to help tell which row of the table it was.
    for (const auto& c : cases)
        EXPECT_EQ(plainTextOfParagraph(c.in), c.out) << std::wstring(c.in).size();
}

TEST(CstStreamAcadFlat, VisibleAttributesAreTextWhereTheFilePutsThem)
{
    TestDrawing drawing;
    const AcDbObjectId block = drawing.addBlock(L"Door");
    auto* reference = new AcDbBlockReference;
    reference->setBlockTableRecord(block);
    reference->setPosition({100, 0, 0}); // attributes are not moved by it
    // The block itself is empty and one of the two attributes is invisible, so the single text
    // expected below can only come from the visible attribute.
    for (const bool invisible : {false, true})
    {
        auto attribute = std::make_shared<AcDbAttribute>();
        attribute->dataForWrite()->position = {1, 2, 0};
        attribute->dataForWrite()->height = 0.5;
        attribute->dataForWrite()->textString = invisible ? L"hidden" : L"D-01";
        attribute->setInvisible(invisible);
        reference->appendAttribute(attribute);
    }
    const AcDbObjectId id = drawing.put(reference);
    FlatStream stream(kAll, &drawing.db);
    drawing.stream(stream, id);
    ASSERT_EQ(stream.texts.size(), 1u);
    EXPECT_EQ(stream.texts[0].text, L"D-01");
    // Had the reference's position been applied as well, the text would stand at (101, 2, 0).
    EXPECT_TRUE(near(stream.texts[0].position, {1, 2, 0}));
}
