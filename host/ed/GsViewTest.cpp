/*
 * Tests how a viewport's target, direction and twist become a camera, and how long the manager
 * keeps the views made from them. A helper drawing writes a camera into its active viewport record
 * and is the working drawing while it lives, so the scope of that object decides what the acgs
 * functions see. In these drawings viewport 2 is the one with a camera; other numbers serve as
 * refusals.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbHostApplicationServices.h"
#include "host/db/AcDbViewportTable.h"
#include "host/ed/AcGsManager.h"
#include "host/ed/AcGsView.h"
#include "host/ed/acgsGetGsView.h"

namespace
{
// The direction points from the target to the eye and its length is the distance of the eye; the
// twist is in radians.
struct Camera
{
    AcGePoint3d target;
    AcGeVector3d direction;
    double twist = 0.0;
};

// A drawing whose "*Active" viewport has the camera; the working drawing while it lives.
class CameraDrawing
{
  public:
    explicit CameraDrawing(const Camera& camera)
    {
        AcDbViewportTable* table = nullptr;
        EXPECT_EQ(m_database.getViewportTable(table, AcDb::kForRead), Acad::eOk);
        AcDbViewportTableRecord* record = nullptr;
        EXPECT_EQ(table->getAt(L"*ACTIVE", record, AcDb::kForWrite), Acad::eOk);
        record->setTarget(camera.target);
        record->setViewDirection(camera.direction);
        record->setViewTwist(camera.twist);
        // Record and table are closed before the drawing becomes the working one, so that code
        // reading the viewport can open them.
        record->close();
        table->close();
        acdbHostApplicationServices()->setWorkingDatabase(&m_database);
    }
    // Runs before m_database is destroyed, so the host is not left with a pointer to a dead
    // drawing.
    ~CameraDrawing() { acdbHostApplicationServices()->setWorkingDatabase(nullptr); }

  private:
    AcDbDatabase m_database;
};

::testing::AssertionResult near(const AcGeVector3d& actual, const AcGeVector3d& expected)
{
    // Expected vectors with a square root or a quarter turn are not exact in floating point, hence
    // a small tolerance instead of equality.
    if ((actual - expected).length() < 1e-12)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

struct CameraCase
{
    const char* why;
    Camera camera;
    AcGePoint3d position;
    AcGeVector3d up;
};

// In the first row the eye is (1, 2, 3) + (0, -10, 0) = (1, -8, 3). In the oblique row the sight
// is (-1, 0, -1) / sqrt 2; taking its part out of (0, 0, 1) leaves (-1/2, 0, 1/2), which has the
// expected direction once scaled to length 1.
const CameraCase kCameraCases[] = {
    {.why = "the eye is the target plus the view direction, not its unit vector",
     .camera = {.target = {1, 2, 3}, .direction = {0, -10, 0}},
     .position = {1, -8, 3},
     .up = {0, 0, 1}},
    {.why = "a plan view has the Y axis up",
     .camera = {.target = {0, 0, 0}, .direction = {0, 0, 5}},
     .position = {0, 0, 5},
     .up = {0, 1, 0}},
    {.why = "an oblique view has world Z made perpendicular to the sight",
     .camera = {.target = {0, 0, 0}, .direction = {1, 0, 1}},
     .position = {1, 0, 1},
     .up = {-std::numbers::sqrt2 / 2, 0, std::numbers::sqrt2 / 2}},
    {.why = "a quarter turn of twist turns the image left, so the up vector right",
     .camera = {.target = {0, 0, 0}, .direction = {0, 0, 1}, .twist = std::numbers::pi / 2},
     .position = {0, 0, 1},
     .up = {1, 0, 0}},
};
} // namespace

TEST(GsView, ViewParametersComeFromTheActiveViewport)
{
    for (const CameraCase& c : kCameraCases)
    {
        CameraDrawing drawing(c.camera);
        AcGsView view;
        ASSERT_TRUE(acgsGetViewParameters(2, &view)) << c.why;
        EXPECT_TRUE(view.position().isEqualTo(c.position)) << c.why;
        EXPECT_TRUE(view.target().isEqualTo(c.camera.target)) << c.why;
        EXPECT_TRUE(near(view.upVector(), c.up)) << c.why;
    }
}

TEST(GsView, ViewportsWithoutCameraLeaveTheViewAlone)
{
    // The same view goes through the refused calls. Its target must still be the origin at the
    // end, although the drawing's own target is (5, 5, 5).
    AcGsView view;
    EXPECT_FALSE(acgsGetViewParameters(2, &view)) << "no working drawing";
    EXPECT_EQ(acgsGetGsManager(), nullptr);
    CameraDrawing drawing({.target = {5, 5, 5}, .direction = {0, 0, 1}});
    EXPECT_FALSE(acgsGetViewParameters(1, &view)) << "the paper space view has no camera here";
    EXPECT_FALSE(acgsGetViewParameters(3, &view)) << "only one tiled viewport";
    EXPECT_FALSE(acgsGetViewParameters(2, nullptr));
    EXPECT_TRUE(view.target().isEqualTo(AcGePoint3d::kOrigin));
}

TEST(GsView, TemporaryViewAndViewportViews)
{
    CameraDrawing drawing({.target = {5, 5, 5}, .direction = {0, 0, 1}});
    EXPECT_EQ(acgsGetGsView(2, false), nullptr) << "nothing is drawn, so no view exists";

    // The path a caller takes without a view: a temporary one from the factory.
    AcGsManager* manager = acgsGetGsManager();
    ASSERT_NE(manager, nullptr);
    AcGsView* temporary = manager->getGSClassFactory()->createView();
    ASSERT_TRUE(acgsGetViewParameters(2, temporary));
    EXPECT_TRUE(temporary->position().isEqualTo({5, 5, 6}));
    // Views from the factory are not registered with the device, so erase finds nothing and
    // deleteView remains the way to destroy this one.
    EXPECT_FALSE(manager->getGsDevice()->erase(temporary)) << "never added to the device";
    manager->getGSClassFactory()->deleteView(temporary);

    AcGsView* made = acgsGetGsView(2, true);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->position().isEqualTo({5, 5, 6}));
    // Asking without creating now returns the same pointer, which shows that the view was kept and
    // not built again.
    EXPECT_EQ(acgsGetGsView(2, false), made);
    EXPECT_TRUE(manager->getGsDevice()->contains(made));
    EXPECT_EQ(acgsGetGsView(7, true), nullptr) << "no such viewport";
}

TEST(GsView, ViewsOfAnotherDrawingAreDropped)
{
    {
        // The inner scope destroys the first drawing while its view is still cached. The second
        // drawing may well land at the same address, so the manager tells them apart by serial and
        // not by pointer.
        CameraDrawing first({.target = {0, 0, 0}, .direction = {0, 0, 1}});
        ASSERT_NE(acgsGetGsView(2, true), nullptr);
    }
    CameraDrawing second({.target = {9, 9, 9}, .direction = {0, 0, 1}});
    // This lookup is what drops the stale view, so the device is counted after it.
    AcGsView* view = acgsGetGsView(2, false);
    EXPECT_EQ(view, nullptr) << "a view of a destroyed drawing must not be handed out";
    EXPECT_EQ(acgsGetGsManager()->getGsDevice()->numViews(), 0);
}
