/*
 * Checks the camera computation against a table of host cameras. Each row goes through
 * CstImpStreamVrml::computeViewpoint, and the resulting quaternion is judged first by what it does
 * to VRML's view direction and up vector, then, where the row gives them, by its axis and angle.
 * One loop covers the whole table, so the row's text goes into each message to tell which camera
 * failed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "vrml/CstImpStreamVrml.h"
#include "vrml/Viewpoint.h"

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Variables of one file are initialised in the order they are defined, so these roots must stay
// above the table that divides by them.
const double kRoot3 = std::sqrt(3.0);
const double kRoot6 = std::sqrt(6.0);
const double kRoot5 = std::sqrt(5.0);

// A unit axis and an angle in radians. The sign matters: (-1, 0, 0) with 1.57 is the same turn as
// (1, 0, 0) with -1.57, yet only one of the two spellings matches a row.
struct AxisAngle
{
    double x, y, z, angle;
};

// One host camera; what VRML's camera must look along and show as up once turned; where given,
// the axis and angle the file carries.
struct CameraCase
{
    const char* why;
    AcGePoint3d eye;
    AcGePoint3d target;
    AcGeVector3d up;
    // Must be of unit length, as it is compared component by component with a turned unit vector;
    // `up` above may have any length.
    AcGeVector3d sight;
    // The up axis less its share along the sight, made unit. For the eye at (0, -10, 5), the sight
    // is (0, 2, -1) / root 5; taking its share from (0, 0, 1) leaves (0, 0.4, 0.8), which is (0,
    // 1, 2) / root 5 as a unit vector.
    AcGeVector3d screenUp;
    // Left empty where the row tests only the resulting directions.
    std::optional<AxisAngle> written;
};

// Z up is the drawing as it is; Y up is the frame with Y and Z exchanged, where the drawing's
// point (x, y, z) stands at (x, z, -y).
const CameraCase kCameraCases[] = {
    {.why = "from the front, Z up: a quarter turn about X",
     .eye = {0, -10, 0},
     .target = {0, 0, 0},
     .up = {0, 0, 1},
     .sight = {0, 1, 0},
     .screenUp = {0, 0, 1},
     .written = AxisAngle{1, 0, 0, 1.5707963}},
    {.why = "the same camera with Y and Z exchanged is VRML's own",
     .eye = {0, 0, 10},
     .target = {0, 0, 0},
     .up = {0, 1, 0},
     .sight = {0, 0, -1},
     .screenUp = {0, 1, 0},
     .written = AxisAngle{0, 0, 1, 0}},
    {.why = "from +X, Z up: a third of a turn about the diagonal",
     .eye = {10, 0, 0},
     .target = {0, 0, 0},
     .up = {0, 0, 1},
     .sight = {-1, 0, 0},
     .screenUp = {0, 0, 1},
     .written = AxisAngle{1 / kRoot3, 1 / kRoot3, 1 / kRoot3, 2.0943951}},
    {.why = "from +X, Y up: a quarter turn about Y",
     .eye = {10, 0, 0},
     .target = {0, 0, 0},
     .up = {0, 1, 0},
     .sight = {-1, 0, 0},
     .screenUp = {0, 1, 0},
     .written = AxisAngle{0, 1, 0, 1.5707963}},
    {.why = "from the front and above",
     .eye = {0, -10, 5},
     .target = {0, 0, 0},
     .up = {0, 0, 1},
     .sight = {0, 2 / kRoot5, -1 / kRoot5},
     .screenUp = {0, 1 / kRoot5, 2 / kRoot5},
     .written = AxisAngle{1, 0, 0, 1.1071487}},
    {.why = "south-east isometric",
     .eye = {10, -10, 10},
     .target = {0, 0, 0},
     .up = {0, 0, 1},
     .sight = {-1 / kRoot3, 1 / kRoot3, -1 / kRoot3},
     .screenUp = {-1 / kRoot6, 1 / kRoot6, 2 / kRoot6},
     .written = AxisAngle{0.742906, 0.307722, 0.594473, 1.217116}},
    {.why = "target off the origin: only the direction counts",
     .eye = {5, -5, 2},
     .target = {5, 5, 2},
     .up = {0, 0, 3},
     .sight = {0, 1, 0},
     .screenUp = {0, 0, 1},
     .written = AxisAngle{1, 0, 0, 1.5707963}},
    {.why = "plan view, Z up: straight down, the drawing's Y up on the screen",
     .eye = {3, 4, 10},
     .target = {3, 4, 0},
     .up = {0, 0, 1},
     .sight = {0, 0, -1},
     .screenUp = {0, 1, 0},
     .written = AxisAngle{0, 0, 1, 0}},
    {.why = "plan view, Y up: the drawing's Y stands along -Z; a quarter turn, not a tilted camera",
     .eye = {0, 10, 0},
     .target = {0, 0, 0},
     .up = {0, 1, 0},
     .sight = {0, -1, 0},
     .screenUp = {0, 0, -1},
     .written = AxisAngle{-1, 0, 0, 1.5707963}},
    {.why = "from straight below: the half turn about Y",
     .eye = {0, 0, -10},
     .target = {0, 0, 0},
     .up = {0, 0, 1},
     .sight = {0, 0, 1},
     .screenUp = {0, 1, 0},
     .written = AxisAngle{0, 1, 0, std::numbers::pi}},
    {.why = "almost a plan view still follows the up axis",
     .eye = {0.1, 0, 10},
     .target = {0, 0, 0},
     .up = {0, 0, 1},
     .sight = AcGeVector3d(-0.01, 0, -1).normal(),
     .screenUp = AcGeVector3d(-1, 0, 0.01).normal(),
     .written = std::nullopt},
    {.why = "eye on the target: taken as the plan view",
     .eye = {5, 5, 5},
     .target = {5, 5, 5},
     .up = {0, 0, 1},
     .sight = {0, 0, -1},
     .screenUp = {0, 1, 0},
     .written = AxisAngle{0, 0, 1, 0}},
    {.why = "eye on the target, Y up: the plan view of that frame",
     .eye = {5, 5, 5},
     .target = {5, 5, 5},
     .up = {0, 1, 0},
     .sight = {0, -1, 0},
     .screenUp = {0, 0, -1},
     .written = AxisAngle{-1, 0, 0, 1.5707963}},
    {.why = "a coordinate that is no number: the plan view, nothing NaN",
     .eye = {kNaN, 0, 10},
     .target = {0, 0, 0},
     .up = {0, 0, 1},
     .sight = {0, 0, -1},
     .screenUp = {0, 1, 0},
     .written = AxisAngle{0, 0, 1, 0}},
    {.why = "points so far apart that their distance overflows",
     .eye = {-1e308, 0, 0},
     .target = {1e308, 0, 0},
     .up = {0, 0, 1},
     .sight = {1, 0, 0},
     .screenUp = {0, 0, 1},
     .written = std::nullopt},
    {.why = "no up axis counts as Z",
     .eye = {0, -10, 0},
     .target = {0, 0, 0},
     .up = {0, 0, 0},
     .sight = {0, 1, 0},
     .screenUp = {0, 0, 1},
     .written = AxisAngle{1, 0, 0, 1.5707963}},
};

// Compares each component with an absolute tolerance. A NaN component fails as well, since no
// comparison with NaN holds, so the rows with bad input need no separate check for it.
void expectNear(const AcGeVector3d& actual, const AcGeVector3d& expected, double tolerance,
                const char* what, const char* why)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what << ": " << why;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what << ": " << why;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what << ": " << why;
}

TEST(ComputeViewpoint, TurnsVrmlCameraOntoTheHostCamera)
{
    for (const CameraCase& c : kCameraCases)
    {
        // A new record for each row, so that a result from the row before cannot pass for this
        // one.
        Viewpoint viewpoint;
        CstImpStreamVrml::computeViewpoint(c.eye, c.target, c.up, viewpoint);
        const Quaternion q = viewpoint.orientation();
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0, 1e-12) << "unit: " << c.why;
        // The eye is expected back as the position. NaN equals nothing, not even itself, so the
        // row with a NaN eye is excused from the comparison.
        EXPECT_TRUE(viewpoint.position().isEqualTo(c.eye) || std::isnan(c.eye.x)) << c.why;

        // The rotation itself, independent of how axis and angle are chosen.
        expectNear(q.rotate({0, 0, -1}), c.sight, 1e-9, "sight", c.why);
        // The sight alone leaves the roll about it open; a second direction perpendicular to it
        // fixes the whole rotation.
        expectNear(q.rotate({0, 1, 0}), c.screenUp, 1e-9, "screen up", c.why);

        if (!c.written)
            continue;
        AcGeVector3d axis;
        double angle = 0;
        q.toAxisAngle(axis, angle);
        // Wider than the tolerance above because the table gives some axes and angles to only six
        // or seven decimals. A turn of zero has no axis of its own; such rows expect 0 0 1.
        expectNear(axis, {c.written->x, c.written->y, c.written->z}, 1e-6, "axis", c.why);
        EXPECT_NEAR(angle, c.written->angle, 1e-6) << "angle: " << c.why;
    }
}
} // namespace
