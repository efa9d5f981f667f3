// The viewpoints and the background: node texts, the current view of the drawing, its named views,
// and where they stand in a written file.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>

#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbHostApplicationServices.h"
#include "host/db/AcDbViewTable.h"
#include "host/db/AcDbViewportTable.h"
#include "host/ed/AcGsView.h"
#include "host/ed/acgsGetGsView.h"
#include "host/ed/acgsViewCamera.h"
#include "vrml/CstImpStreamVrml.h"
#include "vrml/WriterTestSupport.h"

// The two settings that have no setters change here as their registry values would change them.
class LumoraPreferencesTestAccess
{
  public:
    // Both arguments are plain bools, standard viewpoints first and named views second, so a
    // swapped call still compiles. The fields are written directly and keep their values until the
    // next call sets them.
    static void setSavedViewpoints(LumoraPreferences& settings, bool standard, bool views)
    {
        settings.m_saveStandardViewpoints = standard;
        settings.m_saveViewsAsViewpoints = views;
    }
};

using namespace writer_test;

namespace
{
// The initializer runs before main, so the environment is registered before the first test starts.
// GoogleTest takes ownership of the object, so nothing here may delete it.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new PreferencesEnvironment);

// A drawing that is the working one, and a writer bound to it. One blank per level, four places.
class ViewsTest : public WriterTest
{
  protected:
    void SetUp() override
    {
        WriterTest::SetUp();
        preferences().setIndentType(LumoraPreferences::kIndentSpaces);
        preferences().setIndentSize(1);
        preferences().setDecimalPlaces(4);
        // The writer binds to the working database when it is constructed, so this must come
        // before make_unique. With the two lines swapped database() would be null and writeViews
        // would return without writing a node.
        acdbHostApplicationServices()->setWorkingDatabase(&db);
        writer = std::make_unique<CstImpStreamVrml>();
    }
    void TearDown() override
    {
        // The writer goes first, while the drawing it is bound to is still the working one. The
        // working database is cleared next, because db is a member that dies with the fixture and
        // the host must not keep a pointer to it.
        writer.reset();
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        WriterTest::TearDown();
    }

    // The lines `write` produces in a file of their own.
    std::vector<std::string> written(const std::function<void()>& write)
    {
        // The counter gives each call its own file, so a test that writes twice, once per setting,
        // cannot read back lines from its earlier call.
        const fs::path file = path("nodes" + std::to_string(++m_files) + ".wrl");
        EXPECT_TRUE(writer->openFile(file.wstring().c_str()));
        write();
        // The file has to be closed before it is read back; otherwise output still held by the
        // writer could be absent from the lines.
        writer->closeFile();
        return lines(readFile(file));
    }

    // The height of a view that the host shows from `distance` away.
    static double heightSeenFrom(double distance)
    {
        // This inverts the way the host places an eye, which is at height / (2 * tan(field / 2))
        // from the target. With a field of 90 degrees, for instance, the tangent is 1 and a
        // distance of 10 needs a height of 20.
        return 2 * std::tan(kAcGsViewerFieldOfView / 2) * distance;
    }

    // The camera of the viewport the user works in, seen from the end of `towardViewer`.
    void setActiveCamera(const AcGePoint3d& target, const AcGeVector3d& towardViewer,
                         const AcGePoint2d& centre = {0, 0})
    {
        AcDbViewportTable* table = nullptr;
        // A failed ASSERT returns from this helper alone. The calling test carries on, and its own
        // expectations then run against the camera that was set before.
        ASSERT_EQ(db.getViewportTable(table, AcDb::kForRead), Acad::eOk);
        AcDbViewportTableRecord* active = nullptr;
        ASSERT_EQ(table->getAt(L"*Active", active, AcDb::kForWrite), Acad::eOk);
        active->setTarget(target);
        // The direction runs from the target to the eye, not along the line of sight. Target (1,
        // 2, 3) with direction (0, -10, 0) puts the eye at (1, -8, 3), looking along +Y.
        active->setViewDirection(towardViewer);
        active->setCenterPoint(centre);
        // The host takes the eye's distance from the height and not from the length of the
        // direction. Deriving the height from that length makes the two agree, so tests can read
        // the eye as target plus towardViewer.
        active->setHeight(heightSeenFrom(towardViewer.length()));
        active->setWidth(0);
        // Record and table must both be closed before the camera is read, since an object still
        // open for write cannot be opened by the code under test.
        active->close();
        table->close();
    }

    // A named view seen from the end of `towardViewer`, unless `height` says otherwise.
    AcDbObjectId addView(const wchar_t* name, const AcGePoint3d& target,
                         const AcGeVector3d& towardViewer, bool erased = false,
                         const AcGePoint2d& centre = {0, 0}, double height = -1)
    {
        AcDbViewTable* table = nullptr;
        // GoogleTest's ASSERT macros need a function returning void, and this one returns the id,
        // so its checks are EXPECTs and execution continues after a failure.
        EXPECT_EQ(db.getViewTable(table, AcDb::kForWrite), Acad::eOk);
        auto* view = new AcDbViewTableRecord;
        view->setName(name);
        view->setTarget(target);
        view->setViewDirection(towardViewer);
        view->setCenterPoint(centre);
        // A negative height means "not given", so zero remains a height a caller can ask for. A
        // zero towardViewer without a height also yields 0, which puts the eye on the target
        // itself.
        view->setHeight(height >= 0 ? height : heightSeenFrom(towardViewer.length()));
        view->setWidth(0);
        AcDbObjectId id;
        // From here on the database owns the record, so it is closed below and not deleted.
        EXPECT_EQ(table->add(id, view), Acad::eOk);
        // Erasing after the add leaves an erased entry in the table, which is what the iterator in
        // writeViews has to step over. A record that was never added would not test that.
        if (erased)
            view->erase();
        view->close();
        table->close();
        return id;
    }

    // Declared before the writer and therefore destroyed after it, so the drawing outlives the
    // writer even if TearDown did not reset it.
    AcDbDatabase db;
    std::unique_ptr<CstImpStreamVrml> writer;

  private:
    int m_files = 0;
};

// One call of writeViewpoint and the whole node it must give, line by line, including the empty
// line that follows the closing brace. Leading blanks in the expected text count, one per level of
// depth.
struct ViewpointNodeCase
{
    const char* why;
    AcGePoint3d eye;
    const wchar_t* name;
    const wchar_t* description;
    int depth;
    std::vector<std::string> expected;
    int places = 4;
};

// Angles follow from VRML's unrotated camera, which looks along -Z with +Y up. An eye at (0, -10,
// 0) needs a quarter turn about X, 1.5708; at (0, -10, 5) the turn is atan(10 / 5) = 1.1071. In
// the DEF name a blank becomes an underscore, and a quotation mark or backslash becomes its
// character code, 34 or 92, while the description keeps the text and escapes it.
TEST_F(ViewsTest, ViewpointNodeCarriesCleanedNameAndQuotedDescription)
{
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const ViewpointNodeCase cases[] = {
        {.why = "a view from the front",
         .eye = {0, -10, 0},
         .name = L"Front",
         .description = L"Front",
         .depth = 0,
         .expected = {"DEF Front Viewpoint {", " position 0.0000 -10.0000 0.0000",
                      " orientation 1.0000 0.0000 0.0000 1.5708", " description \"Front\"", "}",
                      ""}},
        {.why = "blanks leave the DEF name, not the description",
         .eye = {10, 0, 0},
         .name = L"Back side",
         .description = L"Back side",
         .depth = 0,
         .expected = {"DEF Back_side Viewpoint {", " position 10.0000 0.0000 0.0000",
                      " orientation 0.5774 0.5774 0.5774 2.0944", " description \"Back side\"", "}",
                      ""}},
        {.why = "a quotation mark in a view name must not end the string",
         .eye = {0, -10, 5},
         .name = L"Say \"cheese\" \\ 1",
         .description = L"Say \"cheese\" \\ 1",
         .depth = 0,
         .expected = {"DEF Say_34cheese34_92_1 Viewpoint {", " position 0.0000 -10.0000 5.0000",
                      " orientation 1.0000 0.0000 0.0000 1.1071",
                      " description \"Say \\\"cheese\\\" \\\\ 1\"", "}", ""}},
        {.why =
             "no description: no description line; the closing brace starts its line at any depth",
         .eye = {0, -10, 0},
         .name = L"Ansich",
         .description = nullptr,
         .depth = 2,
         .expected = {"  DEF Ansich Viewpoint {", "   position 0.0000 -10.0000 0.0000",
                      "   orientation 1.0000 0.0000 0.0000 1.5708", "}", ""}},
        {.why = "no name still gives a DEF name",
         .eye = {0, -10, 0},
         .name = L"",
         .description = L"",
         .depth = 0,
         .expected = {"DEF View Viewpoint {", " position 0.0000 -10.0000 0.0000",
                      " orientation 1.0000 0.0000 0.0000 1.5708", " description \"\"", "}", ""}},
        {.why =
             "no decimals for coordinates: directions keep four places, or the camera swings off",
         .eye = {0, -10, 0},
         .name = L"Whole",
         .description = nullptr,
         .depth = 0,
         .expected = {"DEF Whole Viewpoint {", " position 0 -10 0",
                      " orientation 1.0000 0.0000 0.0000 1.5708", "}", ""},
         .places = 0},
        {.why = "an eye that is no number is written as 0 and the camera looks down",
         .eye = {kInfinity, 0, 5},
         .name = L"Lost",
         .description = nullptr,
         .depth = 0,
         .expected = {"DEF Lost Viewpoint {", " position 0.0000 0.0000 5.0000",
                      " orientation 0.0000 0.0000 1.0000 0.0000", "}", ""}},
    };
    for (const ViewpointNodeCase& c : cases)
    {
        Viewpoint viewpoint;
        // The target is the origin and up is the drawing's Z in each case, so the eye alone
        // decides the orientation.
        CstImpStreamVrml::computeViewpoint(c.eye, {0, 0, 0}, AcGeVector3d::kZAxis, viewpoint);
        writer->setDepth(c.depth);
        // Set in each round, because the preference outlives a case: the zero places of "Whole"
        // would otherwise carry over to "Lost", which expects four.
        preferences().setDecimalPlaces(c.places);
        const auto text =
            written([&] { writer->writeViewpoint(viewpoint, c.name, c.description); });
        // The closing brace is written at the margin whatever the depth, so the text cannot show
        // whether the level was closed again. A level left open would indent everything written
        // after the node.
        EXPECT_EQ(writer->depth(), c.depth) << c.why;
        EXPECT_EQ(text, c.expected) << c.why;
    }
}

TEST_F(ViewsTest, BackgroundRepeatsEachColourAndStandsUpWithTheModel)
{
    preferences().setIsBackgroundEnabled(true);
    // The default colours as fractions of 255: 98, 131 and 217 for the sky, 49, 206 and 56 for the
    // ground. Changing the defaults in the preferences means changing these strings too.
    const std::string sky = "0.3843 0.5137 0.8510";
    const std::string ground = "0.1922 0.8078 0.2196";
    const std::string skyLine = "skyColor [ " + sky + ", " + sky + ", " + sky + "]";
    const std::string groundLine = "groundColor [ " + ground + ", " + ground + ", " + ground + "]";
    // One angle fewer than colours, or the node is refused; the ground ends below the horizon.
    const std::string skyAngles = "skyAngle [ 0.7854, 1.5708]";
    const std::string groundAngles = "groundAngle [ 0.7854, 1.5707]";

    // Starting one level deep shows that the wrapper and the node indent relative to the current
    // depth. Transform stands at level 1, children at 2 and the Background inside the bracket at
    // 3.
    writer->setDepth(1);
    const auto zUp = written([&] { writer->writeBackground(); });
    EXPECT_EQ(zUp, (std::vector<std::string>{
                       " Transform {", "  rotation 1 0 0 1.5708", "  children [",
                       "   DEF Background01 Background {", "    " + skyLine, "    " + skyAngles,
                       "    " + groundLine, "    " + groundAngles, "   }", "  ]", " }", ""}))
        << "default colours, Z up: a quarter turn about X";
    EXPECT_EQ(writer->depth(), 1);

    preferences().setFlipYZ(true);
    // The low byte is red and the third byte blue, so 0xFF0000 comes out as 0 0 1. In the ground
    // colour below, 0x010000FF, the low byte FF gives 1 0 0 and the leading 01 must have no
    // effect.
    preferences().setSkyColor(0xFF0000);
    preferences().setGroundColor(0x010000FF);
    // One decimal place shortens the colours to 0.0 and 1.0 but must leave the angles alone. A
    // quarter turn cut to 1.6 would pass the horizon.
    preferences().setDecimalPlaces(1);
    const auto yUp = written([&] { writer->writeBackground(); });
    EXPECT_EQ(yUp, (std::vector<std::string>{
                       " DEF Background01 Background {",
                       "  skyColor [ 0.0 0.0 1.0, 0.0 0.0 1.0, 0.0 0.0 1.0]", "  " + skyAngles,
                       "  groundColor [ 1.0 0.0 0.0, 1.0 0.0 0.0, 1.0 0.0 0.0]",
                       "  " + groundAngles, " }", ""}))
        << "Y up: no wrapper; blue sky, red ground (the top byte is no colour); angles keep four "
           "places";
}

struct CurrentViewCase
{
    const char* why;
    bool flipYZ;
    AcGeVector3d towardViewer;
    std::string position;
    std::string orientation;
};

// The eye is the target (1, 2, 3) plus towardViewer, so the front view stands at (1, -8, 3) and
// the plan view at (1, 2, 7). With Y and Z exchanged, (x, y, z) becomes (x, z, -y), which gives
// (1, 3, 8) and (1, 7, -2).
TEST_F(ViewsTest, DefaultViewpointIsTheCameraOfTheActiveViewport)
{
    const CurrentViewCase cases[] = {
        {.why = "front view",
         .flipYZ = false,
         .towardViewer = {0, -10, 0},
         .position = " position 1.0000 -8.0000 3.0000",
         .orientation = " orientation 1.0000 0.0000 0.0000 1.5708"},
        {.why = "front view with Y and Z exchanged: VRML's own camera",
         .flipYZ = true,
         .towardViewer = {0, -10, 0},
         .position = " position 1.0000 3.0000 8.0000",
         .orientation = " orientation 0.0000 0.0000 1.0000 0.0000"},
        {.why = "plan view",
         .flipYZ = false,
         .towardViewer = {0, 0, 4},
         .position = " position 1.0000 2.0000 7.0000",
         .orientation = " orientation 0.0000 0.0000 1.0000 0.0000"},
        {.why = "plan view with Y and Z exchanged looks straight down, drawing north up",
         .flipYZ = true,
         .towardViewer = {0, 0, 4},
         .position = " position 1.0000 7.0000 -2.0000",
         .orientation = " orientation -1.0000 0.0000 0.0000 1.5708"},
    };
    for (const CurrentViewCase& c : cases)
    {
        preferences().setFlipYZ(c.flipYZ);
        setActiveCamera({1, 2, 3}, c.towardViewer);
        const auto text = written([&] { writer->writeDefaultViewpoint(); });
        // An ASSERT, since the lines below index into the text. The six are the DEF line,
        // position, orientation, description, closing brace and empty line.
        ASSERT_EQ(text.size(), 6u) << c.why;
        EXPECT_EQ(text[0], "DEF Default Viewpoint {") << c.why;
        EXPECT_EQ(text[1], c.position) << c.why;
        EXPECT_EQ(text[2], c.orientation) << c.why;
        EXPECT_EQ(text[3], " description \"Default\"") << c.why;
        // Passing false asks for an existing view without making one, so null proves that
        // TemporaryGsView removed its own. A view left behind would be found first in the next
        // round and would answer with this round's camera.
        EXPECT_EQ(acgsGetGsView(2, false), nullptr) << "the temporary view is gone: " << c.why;
    }
}

TEST_F(ViewsTest, GraphicsViewOfTheViewportWinsOverItsStoredCamera)
{
    setActiveCamera({0, 0, 0}, {0, -10, 0});
    // Passing true creates the graphics view, which takes the front camera stored at that moment.
    // The order matters: the stored camera has to change after this line for the two to differ.
    ASSERT_NE(acgsGetGsView(2, true), nullptr);
    setActiveCamera({0, 0, 0}, {10, 0, 0}); // stored, not yet shown
    Viewpoint viewpoint;
    ASSERT_TRUE(writer->getCurrentViewpoint(viewpoint));
    // The answer is the front eye and not (10, 0, 0), so getCurrentViewpoint took its first branch
    // and did not load a temporary view from the stored record.
    EXPECT_TRUE(viewpoint.position().isEqualTo({0, -10, 0}));
}

TEST_F(ViewsTest, WithoutCurrentViewTheDefaultViewpointKeepsVrmlDefaults)
{
    const std::vector<std::string> defaults = {"DEF Default Viewpoint {",
                                               " position 0.0000 0.0000 10.0000",
                                               " orientation 0.0000 0.0000 1.0000 0.0000",
                                               " description \"Default\"",
                                               "}",
                                               ""};
    // The writer stays bound to db, but cvport is read through the working database, so
    // getCurrentViewpoint fails at its first step.
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    Viewpoint unchanged;
    EXPECT_FALSE(writer->getCurrentViewpoint(unchanged));
    // A failed query must leave its argument as it was. writeDefaultViewpoint relies on this: it
    // ignores the result and writes whatever the fresh Viewpoint holds.
    EXPECT_TRUE(unchanged.position().isEqualTo({0, 0, 10}));
    EXPECT_EQ(written([&] { writer->writeDefaultViewpoint(); }), defaults)
        << "no drawing: cvport unreadable";
}

TEST_F(ViewsTest, InPaperSpaceTheDefaultViewpointLooksDownOnIt)
{
    db.setTilemode(false); // a layout: viewport 1, the paper space view
    Viewpoint viewpoint;
    ASSERT_TRUE(writer->getCurrentViewpoint(viewpoint));
    // The expected distance is that of a view of height 1, the inverse of heightSeenFrom. The
    // tolerance covers rounding in the tangent.
    EXPECT_NEAR(viewpoint.position().z, 1 / (2 * std::tan(kAcGsViewerFieldOfView / 2)), 1e-9)
        << "nothing in paper space: a plan view of its origin";
}

TEST_F(ViewsTest, NamedViewsInTableOrderSkippingErasedAndUnopenable)
{
    addView(L"Front", {0, 0, 0}, {0, -10, 0});
    addView(L"Gone", {0, 0, 0}, {0, -10, 0}, true);
    const AcDbObjectId busy = addView(L"Busy", {0, 0, 0}, {0, -10, 0});
    addView(L"Iso \"SE\"", {0, 0, 0}, {10, -10, 10});
    AcDbViewTableRecord* held = nullptr;
    // Holding the record open for write makes the iterator's getRecord for read fail, and
    // writeViews must then go on to the next record and not stop. "Iso", added after it, shows
    // that the loop continued.
    ASSERT_EQ(acdbOpenObject(held, busy, AcDb::kForWrite), Acad::eOk);

    const auto text = written([&] { writer->writeViews(); });
    // Closed only after the nodes are written, so "Busy" is unopenable during the whole loop. It
    // is readable again for the second call below, whose checks look no further than the first
    // node.
    held->close();
    EXPECT_EQ(text, (std::vector<std::string>{
                        "DEF Front Viewpoint {", " position 0.0000 -10.0000 0.0000",
                        " orientation 1.0000 0.0000 0.0000 1.5708", " description \"Front\"", "}",
                        "", "DEF Iso_34SE34 Viewpoint {", " position 10.0000 -10.0000 10.0000",
                        " orientation 0.7429 0.3077 0.5945 1.2171",
                        " description \"Iso \\\"SE\\\"\"", "}", ""}));

    // The writer made in SetUp must take up a preference changed later. The front eye (0, -10, 0)
    // then becomes (0, 0, 10), which is VRML's unrotated camera.
    preferences().setFlipYZ(true);
    const auto flipped = written([&] { writer->writeViews(); });
    ASSERT_GE(flipped.size(), 3u);
    EXPECT_EQ(flipped[1], " position 0.0000 0.0000 10.0000")
        << "eye (x, y, z) written as (x, z, -y)";
    EXPECT_EQ(flipped[2], " orientation 0.0000 0.0000 1.0000 0.0000");
}

TEST_F(ViewsTest, NamedViewsLookAtTheirCentreFromWhereTheirHeightFillsTheField)
{
    // From the front: display X is world X and display Y world Z, so the centre (5, 2) moves the
    // target from (1, 2, 3) to (6, 2, 5); the height fills the field from 20 away, whatever the
    // length of the direction.
    addView(L"Panned", {1, 2, 3}, {0, -1, 0}, false, {5, 2}, heightSeenFrom(20));
    const auto text = written([&] { writer->writeViews(); });
    ASSERT_GE(text.size(), 3u);
    // The eye stands 20 out from the moved target (6, 2, 5) along -Y, and 2 - 20 = -18. Ignoring
    // the centre would give x = 1 and z = 3; using the direction's length would give y = 1.
    EXPECT_EQ(text[1], " position 6.0000 -18.0000 5.0000");
    EXPECT_EQ(text[2], " orientation 1.0000 0.0000 0.0000 1.5708");
}

struct GeometryTransformCase
{
    const char* why;
    AcGeMatrix3d transform;
    bool flipYZ;
    std::string position;
    std::string orientation;
};

// The untransformed eye is (1, -8, 3), and the transform applies before Y and Z are exchanged.
// Scaling gives (100, -800, 300), and the exchange then gives (100, 300, 800). The turn of -90
// degrees about X maps (x, y, z) to (x, z, -y), so it reaches (1, 3, 8) without the exchange.
TEST_F(ViewsTest, ViewpointsMoveWithTheGeometry)
{
    const GeometryTransformCase cases[] = {
        {.why = "scaled by 100",
         .transform = AcGeMatrix3d::scaling(100),
         .flipYZ = false,
         .position = " position 100.0000 -800.0000 300.0000",
         .orientation = " orientation 1.0000 0.0000 0.0000 1.5708"},
        {.why = "the centre of the extents moved to the origin",
         .transform = AcGeMatrix3d::translation({-1, 2, -3}),
         .flipYZ = false,
         .position = " position 0.0000 -6.0000 0.0000",
         .orientation = " orientation 1.0000 0.0000 0.0000 1.5708"},
        {.why = "a coordinate system turned so that the drawing's Z is its Y: the front view "
                "becomes VRML's own camera, the drawing's up turned with it",
         .transform = AcGeMatrix3d::rotation(-std::numbers::pi / 2, AcGeVector3d::kXAxis),
         .flipYZ = false,
         .position = " position 1.0000 3.0000 8.0000",
         .orientation = " orientation 0.0000 0.0000 1.0000 0.0000"},
        {.why = "scaled, then Y and Z exchanged as the vertices are",
         .transform = AcGeMatrix3d::scaling(100),
         .flipYZ = true,
         .position = " position 100.0000 300.0000 800.0000",
         .orientation = " orientation 0.0000 0.0000 1.0000 0.0000"},
    };
    setActiveCamera({1, 2, 3}, {0, -10, 0});
    for (const GeometryTransformCase& c : cases)
    {
        preferences().setFlipYZ(c.flipYZ);
        // The transform is set before written() opens the file, so opening must not reset it. It
        // stays with the writer until the next round replaces it.
        writer->setGeometryTransform(c.transform);
        const auto text = written([&] { writer->writeDefaultViewpoint(); });
        ASSERT_GE(text.size(), 3u) << c.why;
        EXPECT_EQ(text[1], c.position) << c.why;
        EXPECT_EQ(text[2], c.orientation) << c.why;
    }
}

TEST_F(ViewsTest, UnreadableViewTableWritesNoViews)
{
    addView(L"Front", {0, 0, 0}, {0, -10, 0});
    AcDbViewTable* table = nullptr;
    ASSERT_EQ(db.getViewTable(table, AcDb::kForWrite), Acad::eOk);
    // With the table held open for write, getViewTable for read fails and writeViews returns
    // before its first line, so the file is empty.
    EXPECT_EQ(written([&] { writer->writeViews(); }), std::vector<std::string>{})
        << "the table is open for write";
    table->close();

    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    // Constructed after the working database was cleared, unlike the fixture's writer, so its
    // database() is null. No file is open in it either, so writeViews has to return without an
    // error before it writes anything.
    CstImpStreamVrml unbound; // no database at all
    EXPECT_EQ(unbound.database(), nullptr);
    unbound.writeViews();
    EXPECT_FALSE(unbound.hasError());
}

struct SequenceCase
{
    const char* why;
    bool defaultViewpoint;
    bool standardViewpoints;
    bool views;
    bool background;
    std::vector<std::string> firstNodes; // the first line of each node before the model
};

TEST_F(ViewsTest, SettingsChooseTheNodesBeforeTheModel)
{
    addView(L"Front", {0, 0, 0}, {0, -10, 0});
    const SequenceCase cases[] = {
        {.why = "defaults: the current view only",
         .defaultViewpoint = true,
         .standardViewpoints = false,
         .views = false,
         .background = false,
         .firstNodes = {"DEF Default Viewpoint {"}},
        {.why = "standard viewpoints alone write nothing",
         .defaultViewpoint = false,
         .standardViewpoints = true,
         .views = false,
         .background = false,
         .firstNodes = {}},
        {.why = "everything, Default first so that a browser starts there",
         .defaultViewpoint = true,
         .standardViewpoints = true,
         .views = true,
         .background = true,
         .firstNodes = {"DEF Default Viewpoint {", "DEF Front Viewpoint {", "Transform {"}},
    };
    int round = 0;
    for (const SequenceCase& c : cases)
    {
        preferences().setSaveDefaultViewpoint(c.defaultViewpoint);
        LumoraPreferencesTestAccess::setSavedViewpoints(preferences(), c.standardViewpoints,
                                                        c.views);
        preferences().setIsBackgroundEnabled(c.background);
        // A new writer for each case, so that no node names, depth or meshes carry over. It binds
        // to db through the working database set in SetUp.
        CstImpStreamVrml local;
        local.setModelName(L"Model");
        local.adoptMesh(makeMesh(L"E", L"0", {triangle(0)}));
        const fs::path file = path("sequence" + std::to_string(++round) + ".wrl");
        ASSERT_TRUE(local.write(file.wstring().c_str())) << c.why;
        const auto text = lines(readFile(file));
        // The model's root node ends the scan below, so the nodes of the model itself are not
        // collected.
        const int root = findLine(text, "DEF Model Transform {");
        ASSERT_GE(root, 0) << c.why;
        std::vector<std::string> nodes;
        for (int i = 6; i < root; ++i) // after the four header lines and their empty lines
            if (!text[static_cast<std::size_t>(i)].empty() &&
                text[static_cast<std::size_t>(i)][0] != ' ' &&
                text[static_cast<std::size_t>(i)][0] != '}')
                nodes.push_back(text[static_cast<std::size_t>(i)]);
        EXPECT_EQ(nodes, c.firstNodes) << c.why;
        EXPECT_EQ(local.depth(), 0) << c.why;
        expectValid(file, c.why);
    }
}

// The checker's summary of `file` (its JSON on standard output), or empty without a checker.
std::string checkerSummary(const fs::path& file)
{
    const std::string checker = checkerPath();
    if (checker.empty())
        return {};
    // The single quotes keep paths with blanks in one piece for the shell. Error output is
    // dropped, so the returned text holds standard output alone.
    const std::string command = "'" + checker + "' --strict '" + file.string() + "' 2>/dev/null";
    std::string summary;
    // If the pipe cannot be opened the summary stays empty, and the caller's check for an empty
    // summary reports it.
    if (FILE* pipe = ::popen(command.c_str(), "r"))
    {
        std::array<char, 4096> chunk{};
        // fread does not terminate the chunk, so just the n characters read are appended. Reading
        // goes on to the end before pclose, so the checker is not cut off while still writing.
        for (std::size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0;)
            summary.append(chunk.data(), n);
        EXPECT_EQ(::pclose(pipe), 0) << "checker exit status for " << file;
    }
    return summary;
}

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    // The search resumes one character after each match, so overlapping matches count too: "aa"
    // occurs twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST_F(ViewsTest, FileWithEveryViewpointKindAndBackgroundPassesTheChecker)
{
    if (checkerPath().empty())
        GTEST_SKIP() << "missing input: no VRML checker beside the project";
    // The target (2, 1.5, 1) is the middle of the 4 by 3 by 2 space spanned by the floor and wall
    // below, and all the named views share it.
    setActiveCamera({2, 1.5, 1}, {12, -14, 9});
    addView(L"Front", {2, 1.5, 1}, {0, -15, 0});
    addView(L"Plan", {2, 1.5, 1}, {0, 0, 20});
    // Zero direction and zero height put the eye on the target, so there is no line of sight to
    // derive a rotation from. The node must still have a usable axis.
    addView(L"Eye on target", {2, 1.5, 1}, {0, 0, 0});
    addView(L"Quote \" view", {2, 1.5, 1}, {-8, 8, 6});
    // Both settings are needed, since the background is wrapped in a Transform for Z up and stands
    // alone for Y up.
    for (const bool flip : {false, true})
    {
        preferences().setFlipYZ(flip);
        preferences().setSaveDefaultViewpoint(true);
        LumoraPreferencesTestAccess::setSavedViewpoints(preferences(), true, true);
        preferences().setIsBackgroundEnabled(true);
        CstImpStreamVrml local;
        local.setModelName(L"Box");
        local.adoptMesh(
            makeMesh(L"Floor", L"0", {{{{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}}, 0x808080}}));
        local.adoptMesh(makeMesh(L"Wall", L"Walls",
                                 {{{{0, 0, 0}, {4, 0, 0}, {4, 0, 2}, {0, 0, 2}}, 0x0000FF}}));
        const fs::path file = path(flip ? "kinds_y_up.wrl" : "kinds_z_up.wrl");
        ASSERT_TRUE(local.write(file.wstring().c_str()));
        const std::string summary = checkerSummary(file);
        ASSERT_FALSE(summary.empty()) << file;
        // The five are Default from the active viewport plus Front, Plan, "Eye on target" and the
        // quoted name. A description string ended early by that quotation mark would break the
        // file here.
        EXPECT_NE(summary.find("\"Viewpoint\":5"), std::string::npos)
            << "Default and four views: " << summary;
        EXPECT_NE(summary.find("\"Background\":1"), std::string::npos) << summary;
        // The pattern has no closing bracket, so it would also match a third number such as 0.5.
        // That cannot hit a good axis: with x and y both 0, a unit axis has z at 1 or -1.
        EXPECT_EQ(occurrences(summary, "\"orientation\":[0,0,0"), 0)
            << "no rotation without an axis";
        EXPECT_EQ(local.unwritableValueCount(), 0u);
    }
}
} // namespace
