/*
 * Checks the quaternion conventions by turning coordinate axes and comparing the results with
 * known directions, then the conversions to and from axis and angle at their limits: no turn, a
 * zero axis, and a cosine or w outside [-1, 1].
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "vrml/Quaternion.h"

namespace
{
constexpr double kTolerance = 1e-12;

void expectVector(const AcGeVector3d& actual, const AcGeVector3d& expected, const char* why)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << why;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << why;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << why;
}

TEST(Quaternion, ProductComposesRightTurnFirst)
{
    // Both the sine and the cosine of 45 degrees, half of a quarter turn.
    const double s = std::sqrt(0.5);
    const Quaternion aboutZ{0, 0, s, s}; // a quarter turn about Z: X onto Y
    const Quaternion aboutX{s, 0, 0, s}; // a quarter turn about X: Y onto Z
    const Quaternion xThenZ = Quaternion::multiply(aboutZ, aboutX);
    expectVector(xThenZ.rotate(AcGeVector3d::kYAxis), {0, 0, 1}, "Y onto Z (X), Z stays (Z)");
    expectVector(xThenZ.rotate(AcGeVector3d::kZAxis), {1, 0, 0}, "Z onto -Y (X), -Y onto X (Z)");
    const Quaternion zThenX = Quaternion::multiply(aboutX, aboutZ);
    expectVector(zThenX.rotate(AcGeVector3d::kXAxis), {0, 0, 1}, "X onto Y (Z), Y onto Z (X)");
}

struct AxisAngleCase
{
    const char* why;
    Quaternion q;
    AcGeVector3d axis;
    double angle;
};

TEST(Quaternion, AxisAngleForTheFileIsAlwaysAUsableRotation)
{
    const double s = std::sqrt(0.5);
    // The vector length 1e-12 counts as zero within the host's point tolerance, whereas 1e-6 does
    // not, so the case with w above 1 really reaches the clamped arc cosine.
    const AxisAngleCase cases[] = {
        {.why = "identity: the VRML default 0 0 1 0", .q = {}, .axis = {0, 0, 1}, .angle = 0},
        {.why = "a turn too small to name an axis",
         .q = {1e-12, 0, 0, 1},
         .axis = {0, 0, 1},
         .angle = 0},
        {.why = "quarter turn about X",
         .q = {s, 0, 0, s},
         .axis = {1, 0, 0},
         .angle = std::numbers::pi / 2},
        {.why = "w a hair above 1 gives no NaN",
         .q = {0, 0, 1e-6, 1.0 + 1e-15},
         .axis = {0, 0, 1},
         .angle = 0},
        {.why = "half turn about Y",
         .q = {0, 1, 0, 0},
         .axis = {0, 1, 0},
         .angle = std::numbers::pi},
    };
    for (const AxisAngleCase& c : cases)
    {
        AcGeVector3d axis;
        // No expected angle is negative, so an output left unwritten fails the check.
        double angle = -1;
        c.q.toAxisAngle(axis, angle);
        expectVector(axis, c.axis, c.why);
        EXPECT_NEAR(angle, c.angle, 1e-9) << c.why;
    }
}

TEST(Quaternion, BuildingFromAxesNeverDividesByZero)
{
    const Quaternion none = Quaternion::fromAxisAngle({0, 0, 0}, 1.0);
    EXPECT_EQ(none.w, 1.0) << "zero axis: identity";
    EXPECT_EQ(none.vector().length(), 0.0);

    // Without normalising, the sum of squares would be 25 * 0.5 + 0.5 = 13 instead of 1.
    const Quaternion scaled = Quaternion::fromAxisAngle({0, 0, 5}, std::numbers::pi / 2);
    EXPECT_NEAR(scaled.z * scaled.z + scaled.w * scaled.w, 1.0, kTolerance) << "axis is normalised";

    // Clamping gives a half angle of pi / 2, so w is its cosine, which rounding leaves near 0
    // rather than exactly 0.
    const Quaternion beyond = Quaternion::fromAxisCos({1, 0, 0}, -1.5);
    EXPECT_NEAR(beyond.w, 0.0, kTolerance) << "cosine clamped to -1: a half turn, not NaN";
    EXPECT_NEAR(beyond.x, 1.0, kTolerance);

    AcGeVector3d axis;
    double angle = 0;
    // Here the fallback axis is X, whereas toAxisAngle answers Z for the same identity.
    Quaternion{}.toAxisAngleRaw(axis, angle);
    expectVector(axis, {1, 0, 0}, "no turn: the raw axis defaults to X");
    EXPECT_EQ(angle, 0.0);
}
} // namespace
