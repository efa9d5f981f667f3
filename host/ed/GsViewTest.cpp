/*
 * Checks how a saved camera becomes the position, target, up vector and field of a graphics view.
 * A Camera is written into the active viewport of a CameraDrawing, which makes itself the working
 * drawing; acgsGetViewParameters then fills an AcGsView that is compared with worked values.
 * Further tests cover the fallback to the extents, the step back for geometry nearer the eye,
 * paper space, named views and the views kept by the graphics manager. Viewport number 2 stands
 * for the model space view and 1 for paper space. The working drawing is shared by the process, so
 * each test must clear it again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbFace.h"
#include "host/db/AcDbHostApplicationServices.h"
#include "host/db/AcDbLayerTable.h"
#include "host/db/AcDbViewTableRecord.h"
#include "host/db/AcDbViewportTable.h"
#include "host/db/DatabaseTestSupport.h"
#include "host/ed/AcGsManager.h"
#include "host/ed/AcGsView.h"
#include "host/ed/acgsGetGsView.h"
#include "host/ed/acgsViewCamera.h"

namespace
{
// The distance at which a view `height` high fills the viewer's field across its height.
double parallelDistance(double height)
{
    // Half the height divided by the distance is the tangent of half the field angle. The distance
    // therefore grows in step with the height: twice the height, twice the distance.
    return height / (2 * std::tan(kAcGsViewerFieldOfView / 2));
}

// The cases name only the fields that matter to them. The height stays 0 unless given, and a
// camera without height counts as no usable saved view.
struct Camera
{
    AcGePoint3d target;
    AcGeVector3d direction = AcGeVector3d::kZAxis;
    AcGePoint2d centre{0.0, 0.0};
    double height = 0.0;
    double width = 0.0;
    double twist = 0.0;
    bool perspective = false;
    double lens = 50.0;
};

// Takes the common base class, so the same code fills a viewport record and a named view.
void setCamera(AcDbAbstractViewTableRecord& record, const Camera& camera)
{
    record.setTarget(camera.target);
    record.setViewDirection(camera.direction);
    record.setCenterPoint(camera.centre);
    record.setHeight(camera.height);
    record.setWidth(camera.width);
    record.setViewTwist(camera.twist);
    record.setPerspectiveEnabled(camera.perspective);
    record.setLensLength(camera.lens);
}

// A drawing whose "*Active" viewport has the camera; the working drawing while it lives.
class CameraDrawing
{
  public:
    explicit CameraDrawing(const Camera& camera)
    {
        AcDbViewportTable* table = nullptr;
        EXPECT_EQ(m_database.getViewportTable(table, AcDb::kForRead), Acad::eOk);
        AcDbViewportTableRecord* record = nullptr;
        // The table is only read; the record in it is what changes. The name is found whatever its
        // case.
        EXPECT_EQ(table->getAt(L"*ACTIVE", record, AcDb::kForWrite), Acad::eOk);
        setCamera(*record, camera);
        // Record and table are closed before the drawing becomes the working one, so that the code
        // under test can open them itself.
        record->close();
        table->close();
        acdbHostApplicationServices()->setWorkingDatabase(&m_database);
    }
    // Runs before m_database is destroyed, so the working drawing never points to a dead database.
    // It sets null and not the drawing that was there before, so two of these must not overlap.
    ~CameraDrawing() { acdbHostApplicationServices()->setWorkingDatabase(nullptr); }

    AcDbDatabase& database() { return m_database; }

  private:
    AcDbDatabase m_database;
};

::testing::AssertionResult near(const AcGeVector3d& actual, const AcGeVector3d& expected)
{
    // A component that is no number fails as well, since the comparison is then false.
    if ((actual - expected).length() < 1e-9)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

::testing::AssertionResult near(const AcGePoint3d& actual, const AcGePoint3d& expected)
{
    return near(actual - AcGePoint3d::kOrigin, expected - AcGePoint3d::kOrigin);
}

// The expected eye is target + toViewer * distance, so toViewer has to be of unit length.
struct CameraCase
{
    const char* why;
    Camera camera;
    AcGePoint3d target;
    AcGeVector3d toViewer;
    double distance;
    AcGeVector3d up;
};

// Half the square root of two, about 0.707: each component of a unit vector at 45 degrees.
const double kRoot2 = std::numbers::sqrt2 / 2;

// The centre is measured along the display axes. In the panned front view (5, 2) adds 5 to X and 2
// to Z, so (1, 2, 3) becomes (6, 2, 5); after a quarter turn of twist (1, 0) points to (0, -1, 0).
// A 4:3 window needs 3/4 of the width as height: width 12 asks for 9, more than the saved 4, while
// width 2 asks for 1.5 and the 4 stays. The perspective case stands 6 * 100 / 24 = 25 away.
const CameraCase kCameraCases[] = {
    {.why = "a plan view has the Y axis up; the eye stands where the height fills the field, "
            "whatever the length of the view direction",
     .camera = {.target = {1, 2, 3}, .direction = {0, 0, 0.001}, .height = 8},
     .target = {1, 2, 3},
     .toViewer = {0, 0, 1},
     .distance = parallelDistance(8),
     .up = {0, 1, 0}},
    {.why = "a panned plan view: the centre in display coordinates moves the target",
     .camera = {.target = {1, 2, 3}, .centre = {10, -20}, .height = 8},
     .target = {11, -18, 3},
     .toViewer = {0, 0, 1},
     .distance = parallelDistance(8),
     .up = {0, 1, 0}},
    {.why = "a panned front view: display X is world X, display Y world Z",
     .camera = {.target = {1, 2, 3}, .direction = {0, -10, 0}, .centre = {5, 2}, .height = 4},
     .target = {6, 2, 5},
     .toViewer = {0, -1, 0},
     .distance = parallelDistance(4),
     .up = {0, 0, 1}},
    {.why = "an oblique view has world Z made perpendicular to the sight",
     .camera = {.target = {0, 0, 0}, .direction = {1, 0, 1}, .height = 2},
     .target = {0, 0, 0},
     .toViewer = {kRoot2, 0, kRoot2},
     .distance = parallelDistance(2),
     .up = {-kRoot2, 0, kRoot2}},
    {.why = "a quarter turn of twist turns the image left, so the up vector right, and the "
            "centre turns with the display",
     .camera = {.target = {0, 0, 0}, .centre = {1, 0}, .height = 2, .twist = std::numbers::pi / 2},
     .target = {0, -1, 0},
     .toViewer = {0, 0, 1},
     .distance = parallelDistance(2),
     .up = {1, 0, 0}},
    {.why = "zoomed out: twice the height, twice the distance",
     .camera = {.target = {0, 0, 0}, .height = 16},
     .target = {0, 0, 0},
     .toViewer = {0, 0, 1},
     .distance = parallelDistance(16),
     .up = {0, 1, 0}},
    {.why = "a view wider than the 4:3 viewer is fitted by its width",
     .camera = {.target = {0, 0, 0}, .height = 4, .width = 12},
     .target = {0, 0, 0},
     .toViewer = {0, 0, 1},
     .distance = parallelDistance(9),
     .up = {0, 1, 0}},
    {.why = "a narrow view keeps its height",
     .camera = {.target = {0, 0, 0}, .height = 4, .width = 2},
     .target = {0, 0, 0},
     .toViewer = {0, 0, 1},
     .distance = parallelDistance(4),
     .up = {0, 1, 0}},
    {.why = "a perspective view fills the field of its lens, 24 mm high on 35 mm film",
     .camera = {.target = {0, 0, 0},
                .direction = {0, -1, 0},
                .height = 6,
                .perspective = true,
                .lens = 100},
     .target = {0, 0, 0},
     .toViewer = {0, -1, 0},
     .distance = 6 * 100 / 24.0,
     .up = {0, 0, 1}},
};
} // namespace

TEST(GsView, ViewParametersComeFromTheActiveViewport)
{
    for (const CameraCase& c : kCameraCases)
    {
        CameraDrawing drawing(c.camera);
        AcGsView view;
        ASSERT_TRUE(acgsGetViewParameters(2, &view)) << c.why;
        EXPECT_TRUE(near(view.target(), c.target)) << c.why;
        EXPECT_TRUE(near(view.position(), c.target + c.toViewer * c.distance)) << c.why;
        EXPECT_TRUE(near(view.upVector(), c.up)) << c.why;
        // The field keeps the saved height even where the width sets the distance: the view 12
        // wide reports 4, though its eye stands where 9 would fill the window.
        EXPECT_EQ(view.fieldHeight(), c.camera.height) << c.why;
        EXPECT_EQ(view.isPerspective(), c.camera.perspective) << c.why;
    }
}

void addFrozenLayer(AcDbDatabase& db, const wchar_t* name)
{
    AcDbLayerTable* table = nullptr;
    ASSERT_EQ(db.getLayerTable(table, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord;
    layer->setName(name);
    layer->setIsFrozen(true);
    ASSERT_EQ(table->add(layer), Acad::eOk);
    layer->close();
    table->close();
}

// Target, field and margin are the same for all these cases, so only the direction is listed.
struct ExtentsCase
{
    const char* why;
    Camera camera;
    AcGeVector3d toViewer;
};

TEST(GsView, WithoutUsableSavedViewTheExtentsAreShown)
{
    // The saved target (100, 100, 0) lies far from the box, so a result that kept it would show.
    // The last height needs a case of its own because a comparison with a NaN is false, so a test
    // such as height <= 0 does not catch it.
    const ExtentsCase cases[] = {
        {.why = "no height: from the saved direction",
         .camera = {.target = {100, 100, 0}, .direction = {0, -3, 0}},
         .toViewer = {0, -1, 0}},
        {.why = "no direction: from the top",
         .camera = {.target = {100, 100, 0}, .direction = {0, 0, 0}, .height = 5},
         .toViewer = {0, 0, 1}},
        {.why = "a height that is no number",
         .camera = {.target = {100, 100, 0}, .height = std::nan("")},
         .toViewer = {0, 0, 1}},
    };
    for (const ExtentsCase& c : cases)
    {
        CameraDrawing drawing(c.camera);
        // A box 10 x 4 x 2 at (20..30, 0..4, 0..2); a hidden entity and one on a frozen layer,
        // both far away, do not count.
        appendToBlock(drawing.database().modelSpaceId(),
                      new AcDbFace({20, 0, 0}, {30, 0, 0}, {30, 4, 2}, {20, 4, 2}));
        auto* hidden = new AcDbFace({900, 0, 0}, {901, 0, 0}, {901, 1, 0}, {900, 1, 0});
        hidden->setVisibility(AcDb::kInvisible);
        appendToBlock(drawing.database().modelSpaceId(), hidden);
        addFrozenLayer(drawing.database(), L"Frozen");
        auto* frozen = new AcDbFace({-900, 0, 0}, {-901, 0, 0}, {-901, 1, 0}, {-900, 1, 0});
        frozen->setLayer(L"Frozen");
        appendToBlock(drawing.database().modelSpaceId(), frozen);

        AcGsView view;
        ASSERT_TRUE(acgsGetViewParameters(2, &view)) << c.why;
        // The middle of the box: (20 + 30) / 2, (0 + 4) / 2, (0 + 2) / 2.
        EXPECT_TRUE(near(view.target(), {25, 2, 1})) << c.why;
        // Only the direction is compared here; the length is checked on its own below.
        const AcGeVector3d toViewer = (view.position() - view.target()).normal();
        EXPECT_TRUE(near(toViewer, c.toViewer)) << c.why;
        // The box's width (10) is the larger side in a 4:3 window; the side nearest the eye fills
        // the field with a margin.
        EXPECT_NEAR(view.fieldWidth(), 10 * 1.05, 1e-9) << c.why;
        // Half the box's size along the sight: 4 / 2 from the front, 2 / 2 from the top. The
        // distance runs from the middle of the box, but it is the near side that has to fit.
        const double halfDepth = c.toViewer.y != 0 ? 2.0 : 1.0;
        // With the margin the width is 10.5, for which a 4:3 window is 7.875 high. The eye stands
        // at the distance for that height from the near side.
        EXPECT_NEAR((view.position() - view.target()).length(),
                    halfDepth + parallelDistance(10 * 1.05 * 3 / 4), 1e-9)
            << c.why;
    }
}

struct StandOutCase
{
    const char* why;
    AcGePoint3d low; // a square face from low to high, level at low.z
    AcGePoint3d high;
    double distance;
};

TEST(GsView, AParallelViewStandsBackForWhatStandsOutTowardTheEye)
{
    // A plan view 2 x 2 about the origin: the target plane fills the viewer's height from
    // parallelDistance(2), the window then reaching 1 up and 4/3 across from the middle.
    const double filling = parallelDistance(2);
    // A point z above the target plane and y up from the middle stays in the window while the eye
    // is at least z + y * filling away. The large face needs 1 + filling, one more than the plain
    // view; the small one needs only 1 + 0.1 * filling, and the face at -5 less than filling.
    const StandOutCase cases[] = {
        {.why = "a face filling the view 1 above the target plane: its edge stays in the window",
         .low = {-1, -1, 1},
         .high = {1, 1, 1},
         .distance = filling + 1},
        {.why = "a small face near the middle stands out without leaving the window",
         .low = {-0.1, -0.1, 1},
         .high = {0.1, 0.1, 1},
         .distance = filling},
        {.why = "a face below the target plane appears smaller",
         .low = {-1, -1, -5},
         .high = {1, 1, -5},
         .distance = filling},
        {.why = "a face outside the view does not count, however high",
         .low = {100, 0, 50},
         .high = {101, 1, 50},
         .distance = filling},
    };
    for (const StandOutCase& c : cases)
    {
        CameraDrawing drawing({.target = {0, 0, 0}, .height = 2, .width = 2});
        // The corners go round the square in order, all at the height of `low`.
        appendToBlock(drawing.database().modelSpaceId(),
                      new AcDbFace(c.low, {c.high.x, c.low.y, c.low.z}, c.high,
                                   {c.low.x, c.high.y, c.low.z}));
        AcGsView view;
        ASSERT_TRUE(acgsGetViewParameters(2, &view)) << c.why;
        EXPECT_TRUE(near(view.target(), {0, 0, 0})) << c.why;
        // Standing back moves the eye along the sight only; the target and the saved height of 2
        // stay as they are.
        EXPECT_TRUE(near(view.position(), {0, 0, c.distance})) << c.why;
        EXPECT_EQ(view.fieldHeight(), 2) << c.why;
    }
}

TEST(GsView, TheStandBackFollowsChangesOfTheDrawing)
{
    // The boxes of the entities are kept between views; a change of the drawing renews them.
    CameraDrawing drawing({.target = {0, 0, 0}, .height = 2, .width = 2});
    // This face lies in the target plane and so adds nothing to the distance.
    appendToBlock(drawing.database().modelSpaceId(),
                  new AcDbFace({-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}));
    AcGsView view;
    ASSERT_TRUE(acgsGetViewParameters(2, &view));
    EXPECT_TRUE(near(view.position(), {0, 0, parallelDistance(2)}));
    // The same outline 3 units nearer the eye. If the kept boxes were not renewed, the second call
    // would give the first distance again.
    appendToBlock(drawing.database().modelSpaceId(),
                  new AcDbFace({-1, -1, 3}, {1, -1, 3}, {1, 1, 3}, {-1, 1, 3}));
    ASSERT_TRUE(acgsGetViewParameters(2, &view));
    EXPECT_TRUE(near(view.position(), {0, 0, parallelDistance(2) + 3}));
}

TEST(GsView, ADrawingWithoutSavedViewportShowsItsExtents)
{
    AcDbDatabase database;
    appendToBlock(database.modelSpaceId(),
                  new AcDbFace({-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0}));
    acdbHostApplicationServices()->setWorkingDatabase(&database);
    AcGsView view;
    // EXPECT and not ASSERT, because the next line has to run in any case: the database is local
    // and must not remain the working drawing after the test.
    EXPECT_TRUE(acgsGetViewParameters(2, &view));
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_TRUE(near(view.target(), {0, 0, 0}));
    // The face is square, so in a 4:3 window its height decides: 10 * 1.05 = 10.5. It is flat, so
    // no half depth is added.
    EXPECT_TRUE(near(view.position(), {0, 0, parallelDistance(10 * 1.05)}));
    EXPECT_NEAR(view.fieldHeight(), 10 * 1.05, 1e-9);
}

TEST(GsView, ThePaperSpaceViewShowsItsExtents)
{
    CameraDrawing drawing({.target = {5, 5, 5}, .height = 3});
    // Paper space becomes current. The saved camera at (5, 5, 5) belongs to the model space
    // viewport and must not show in the result.
    drawing.database().setTilemode(false);
    appendToBlock(drawing.database().paperSpaceId(),
                  new AcDbFace({0, 0, 0}, {420, 0, 0}, {420, 297, 0}, {0, 297, 0}));
    AcGsView view;
    ASSERT_TRUE(acgsGetViewParameters(1, &view));
    EXPECT_TRUE(near(view.target(), {210, 148.5, 0}));
    EXPECT_TRUE(near((view.position() - view.target()).normal(), AcGeVector3d::kZAxis));
    // The sheet is wider than 4:3 (420 / 297 is about 1.41), so its width fills the field: 420 *
    // 1.05 = 441.
    EXPECT_NEAR(view.fieldWidth(), 420 * 1.05, 1e-9);
}

TEST(GsView, NamedViewsAreShownAsViewportsAre)
{
    AcDbViewTableRecord named;
    setCamera(named, {.target = {0, 0, 7}, .direction = {0, -2, 0}, .centre = {3, 1}, .height = 2});
    AcGsView view;
    acgsLoadSavedView(named, nullptr, view);
    // Seen from the front, the centre (3, 1) moves the target by 3 along X and 1 along Z. The
    // length 2 of the direction has no effect on the distance.
    EXPECT_TRUE(near(view.target(), {3, 0, 8}));
    EXPECT_TRUE(near(view.position(), {3, -parallelDistance(2), 8}));

    AcDbViewTableRecord empty;
    // Without a height the view falls back to one that is 1 high. The same AcGsView is used again,
    // so the values of the first view have to be replaced.
    setCamera(empty, {.target = {4, 5, 6}});
    acgsLoadSavedView(empty, nullptr, view);
    EXPECT_TRUE(near(view.target(), {4, 5, 6})) << "nothing to show: a plan view of the target";
    EXPECT_TRUE(near(view.position(), {4, 5, 6 + parallelDistance(1)}));
}

TEST(GsView, ViewportsWithoutCameraLeaveTheViewAlone)
{
    // One view goes through all the refused calls. The last check finds its target still at the
    // origin and not at the camera's (5, 5, 5).
    AcGsView view;
    // Has to come before the CameraDrawing below, and relies on earlier tests having cleared the
    // working drawing.
    EXPECT_FALSE(acgsGetViewParameters(2, &view)) << "no working drawing";
    EXPECT_EQ(acgsGetGsManager(), nullptr);
    CameraDrawing drawing({.target = {5, 5, 5}, .direction = {0, 0, 1}});
    EXPECT_FALSE(acgsGetViewParameters(1, &view)) << "model space is current: no paper space view";
    EXPECT_FALSE(acgsGetViewParameters(3, &view)) << "only one tiled viewport";
    EXPECT_FALSE(acgsGetViewParameters(2, nullptr));
    EXPECT_TRUE(view.target().isEqualTo(AcGePoint3d::kOrigin));
}

TEST(GsView, TemporaryViewAndViewportViews)
{
    // A view this high is seen from one unit away.
    const double height = 2 * std::tan(kAcGsViewerFieldOfView / 2);
    CameraDrawing drawing({.target = {5, 5, 5}, .direction = {0, 0, 1}, .height = height});
    EXPECT_EQ(acgsGetGsView(2, false), nullptr) << "nothing is drawn, so no view exists";

    // The path a caller takes without a view: a temporary one from the factory.
    AcGsManager* manager = acgsGetGsManager();
    ASSERT_NE(manager, nullptr);
    // The test owns this view until it hands it back to the factory; the device does not know it,
    // so erase returns false.
    AcGsView* temporary = manager->getGSClassFactory()->createView();
    ASSERT_TRUE(acgsGetViewParameters(2, temporary));
    EXPECT_TRUE(near(temporary->position(), {5, 5, 6}));
    EXPECT_FALSE(manager->getGsDevice()->erase(temporary)) << "never added to the device";
    manager->getGSClassFactory()->deleteView(temporary);

    AcGsView* made = acgsGetGsView(2, true);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(near(made->position(), {5, 5, 6}));
    // Asking without leave to create returns the very view made before.
    EXPECT_EQ(acgsGetGsView(2, false), made);
    EXPECT_TRUE(manager->getGsDevice()->contains(made));
    // Leave to create does not help when the drawing has no viewport of that number.
    EXPECT_EQ(acgsGetGsView(7, true), nullptr) << "no such viewport";
}

TEST(GsView, ViewsOfAnotherDrawingAreDropped)
{
    {
        // The inner block ends the first drawing before the second is made. The second may get the
        // same address, so an address alone would not tell the two apart.
        CameraDrawing first({.target = {0, 0, 0}, .direction = {0, 0, 1}});
        ASSERT_NE(acgsGetGsView(2, true), nullptr);
    }
    CameraDrawing second({.target = {9, 9, 9}, .direction = {0, 0, 1}});
    // No view is to be made here, so anything but null would be the one left from the first
    // drawing.
    AcGsView* view = acgsGetGsView(2, false);
    EXPECT_EQ(view, nullptr) << "a view of a destroyed drawing must not be handed out";
    // The device holds plain pointers to views it does not own, so a dropped view has to be taken
    // off it too.
    EXPECT_EQ(acgsGetGsManager()->getGsDevice()->numViews(), 0);
}
