/*
 * Checks matrix inversion, point and vector mapping and coordinate systems against hand-worked
 * results and round trips. Two tests loop over tables of labelled cases and print the label when a
 * check fails. tiltedSystem() supplies a matrix with both an offset and slanted axes, so that a
 * mix-up of axes or signs shows where a plain axis-aligned matrix could hide it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "host/ge/AcGeMatrix3d.h"
#include "host/ge/AcGeScale3d.h"

namespace
{
::testing::AssertionResult samePoint(const AcGePoint3d& actual, const AcGePoint3d& expected)
{
    // A default AcGeTol (1e-10) is passed instead of the process-wide gTol, so a changed global
    // tolerance cannot alter what counts as the same point.
    if (actual.isEqualTo(expected, AcGeTol()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of ("
           << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

AcGeMatrix3d tiltedSystem()
{
    // The two axes are perpendicular, since (1,1,0) . (-1,1,1) = -1 + 1 + 0 = 0. The cross product
    // of the two unit vectors is therefore a unit vector as well and completes a right-handed
    // system.
    const AcGeVector3d x = AcGeVector3d(1, 1, 0).normal();
    const AcGeVector3d y = AcGeVector3d(-1, 1, 1).normal();
    return AcGeMatrix3d().setCoordSystem(AcGePoint3d(3, -4, 5), x, y, x.crossProduct(y));
}

AcGeMatrix3d scaleMatrix(const AcGeScale3d& scale)
{
    AcGeMatrix3d m;
    // getMatrix() returns a reference to the local matrix; returning by value copies it before the
    // local goes away.
    return scale.getMatrix(m);
}

struct InverseCase
{
    // Printed when one of the checks on this matrix fails.
    const char* why;
    AcGeMatrix3d matrix;
};

TEST(GeMatrix, InverseUndoesEveryKindOfMatrix)
{
    const double quarter = std::numbers::pi / 2;
    // The mirroring scale has determinant -1 * 2 * 0.5 = -1, so a negative determinant must invert
    // too. The composition shrinks by 1e-3 on three axes, which gives a determinant of about 1e-9
    // that must still not count as singular.
    const InverseCase cases[] = {
        {.why = "translation", .matrix = AcGeMatrix3d::translation({1, -2, 3})},
        {.why = "rotation about a line off the origin",
         .matrix = AcGeMatrix3d::rotation(0.7, {1, 2, 3}, {4, 5, 6})},
        {.why = "scaling about a point", .matrix = AcGeMatrix3d::scaling(2.5, {1, 1, 1})},
        {.why = "tilted coordinate system", .matrix = tiltedSystem()},
        {.why = "mirroring scale", .matrix = scaleMatrix({-1, 2, 0.5})},
        {.why = "composition",
         .matrix = AcGeMatrix3d::rotation(quarter, AcGeVector3d::kZAxis) *
                   AcGeMatrix3d::scaling(1e-3) * tiltedSystem()},
    };
    for (const InverseCase& c : cases)
    {
        // Both orders are checked because rounding and the translation part work out differently
        // in each.
        EXPECT_TRUE((c.matrix * c.matrix.inverse()).isIdentity()) << c.why;
        EXPECT_TRUE((c.matrix.inverse() * c.matrix).isIdentity()) << c.why;
        // invert() changes its object, so it runs on a copy and the original stays available for
        // comparison.
        AcGeMatrix3d inPlace = c.matrix;
        EXPECT_TRUE(inPlace.invert().isEqualTo(c.matrix.inverse())) << c.why;
        EXPECT_FALSE(c.matrix.isSingular()) << c.why;
    }
}

TEST(GeMatrix, SingularMatrixIsLeftAlone)
{
    // The X axis is given twice, so two columns are equal, space collapses onto a plane and the
    // determinant is exactly 0.
    AcGeMatrix3d flat = AcGeMatrix3d().setCoordSystem(AcGePoint3d(1, 2, 3), AcGeVector3d::kXAxis,
                                                      AcGeVector3d::kXAxis, AcGeVector3d::kZAxis);
    const AcGeMatrix3d before = flat;
    // A default matrix is the identity, so finding the identity after the failed call shows that
    // nothing was written to it.
    AcGeMatrix3d result;
    EXPECT_FALSE(flat.inverse(result, 1e-10));
    EXPECT_TRUE(result.isIdentity()) << "the output is untouched";
    EXPECT_TRUE(flat.isSingular());
    EXPECT_TRUE(flat.invert().isEqualTo(before));
    EXPECT_DOUBLE_EQ(flat.det(), 0.0);
}

TEST(GeMatrix, InverseCoordinateSystemMovesTheCentreToTheOrigin)
{
    // The selection's bounding box (0,0,0)-(10,20,30): its corner is written relative to the
    // centre, and a scaling pushed first acts after the move.
    AcGeMatrix3d centre;
    // The origin is the centre of the box, half of (10,20,30). After the inversion the matrix
    // subtracts it, so the corner (0,0,0) becomes (-5,-10,-15).
    centre.setCoordSystem(AcGePoint3d(5, 10, 15), AcGeVector3d::kXAxis, AcGeVector3d::kYAxis,
                          AcGeVector3d::kZAxis);
    centre.invert();
    EXPECT_TRUE(samePoint(centre * AcGePoint3d::kOrigin, {-5, -10, -15}));
    // The rightmost factor acts first: the corner moves to (-5,-10,-15) and is then doubled. In
    // the other order the scaling would leave the origin where it is and the result would stay
    // (-5,-10,-15).
    EXPECT_TRUE(
        samePoint(AcGeMatrix3d::scaling(2) * centre * AcGePoint3d::kOrigin, {-10, -20, -30}));

    // A world point expressed in a tilted system and back.
    const AcGeMatrix3d system = tiltedSystem();
    const AcGePoint3d world(7, 8, 9);
    EXPECT_TRUE(samePoint(system * (system.inverse() * world), world));
    EXPECT_TRUE(samePoint(system * AcGePoint3d::kOrigin, {3, -4, 5}));
}

// The matrix must take `in` to `out`.
struct MappingCase
{
    const char* why;
    AcGeMatrix3d matrix;
    AcGePoint3d in;
    AcGePoint3d out;
};

TEST(GeMatrix, PointsMapAsTheBuildersSay)
{
    const double quarter = std::numbers::pi / 2;
    // For the extrusion (0,-1,0), world Z cross the extrusion gives the X axis (1,0,0), and the
    // extrusion cross that gives the Y axis (0,0,1); (1,2,3) thus becomes 1*(1,0,0) + 2*(0,0,1) +
    // 3*(0,-1,0) = (1,-3,2). In the product case, scaling first gives (2,2,2) and then (3,2,2),
    // while the reverse order would give (4,2,2). In the aligning case the point lies 1 along X
    // from its origin, so it lands 1 along Y from (0,5,0).
    const MappingCase cases[] = {
        {.why = "quarter turn about Z takes X to Y",
         .matrix = AcGeMatrix3d::rotation(quarter, AcGeVector3d::kZAxis),
         .in = {1, 0, 0},
         .out = {0, 1, 0}},
        {.why = "rotation keeps its centre",
         .matrix = AcGeMatrix3d::rotation(1.3, {1, 1, 1}, {2, 3, 4}),
         .in = {2, 3, 4},
         .out = {2, 3, 4}},
        {.why = "quarter turn about a centre",
         .matrix = AcGeMatrix3d::rotation(quarter, AcGeVector3d::kZAxis, {1, 1, 0}),
         .in = {2, 1, 0},
         .out = {1, 2, 0}},
        {.why = "zero axis rotates nothing",
         .matrix = AcGeMatrix3d::rotation(1.0, {0, 0, 0}),
         .in = {1, 2, 3},
         .out = {1, 2, 3}},
        {.why = "scaling about a point keeps the point",
         .matrix = AcGeMatrix3d::scaling(3, {1, 1, 1}),
         .in = {2, 1, 1},
         .out = {4, 1, 1}},
        {.why = "product applies the right factor first",
         .matrix = AcGeMatrix3d::translation({1, 0, 0}) * AcGeMatrix3d::scaling(2),
         .in = {1, 1, 1},
         .out = {3, 2, 2}},
        {.why = "extrusion (0,0,-1) has the object X axis along world -X",
         .matrix = AcGeMatrix3d::planeToWorld({0, 0, -1}),
         .in = {1, 2, 3},
         .out = {-1, 2, -3}},
        {.why = "extrusion (0,-1,0) uses the world Z axis for its X axis",
         .matrix = AcGeMatrix3d::planeToWorld({0, -1, 0}),
         .in = {1, 2, 3},
         .out = {1, -3, 2}},
        {.why = "world Z extrusion is the identity",
         .matrix = AcGeMatrix3d::planeToWorld({0, 0, 5}),
         .in = {1, 2, 3},
         .out = {1, 2, 3}},
        {.why = "world to plane undoes plane to world",
         .matrix = AcGeMatrix3d::worldToPlane({1, 2, 3}) * AcGeMatrix3d::planeToWorld({1, 2, 3}),
         .in = {4, 5, 6},
         .out = {4, 5, 6}},
        {.why = "aligning takes one origin and axes onto the other",
         .matrix = AcGeMatrix3d::alignCoordSys(
             {1, 0, 0}, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis, {0, 5, 0},
             AcGeVector3d::kYAxis, -AcGeVector3d::kXAxis, AcGeVector3d::kZAxis),
         .in = {2, 0, 0},
         .out = {0, 6, 0}},
    };
    for (const MappingCase& c : cases)
    {
        EXPECT_TRUE(samePoint(c.matrix * c.in, c.out)) << c.why;
        // transformBy() changes the point itself, so a copy is moved; it must agree with the
        // product form above.
        AcGePoint3d moved = c.in;
        EXPECT_TRUE(samePoint(moved.transformBy(c.matrix), c.out)) << c.why;
    }
}

TEST(GeMatrix, VectorsIgnoreTheTranslation)
{
    const AcGeMatrix3d m = AcGeMatrix3d::translation({5, 5, 5}) *
                           AcGeMatrix3d::rotation(std::numbers::pi / 2, AcGeVector3d::kZAxis);
    AcGeVector3d v(1, 0, 0);
    // The quarter turn alone takes X to Y; had the translation been applied, the result would be
    // (5,6,5).
    EXPECT_TRUE(v.transformBy(m).isEqualTo({0, 1, 0}));
    EXPECT_TRUE(m.translation().isEqualTo({5, 5, 5}));

    AcGePoint3d origin;
    AcGeVector3d x, y, z;
    // Reads back the origin and axes that setCoordSystem() was given.
    tiltedSystem().getCoordSystem(origin, x, y, z);
    EXPECT_TRUE(samePoint(origin, {3, -4, 5}));
    EXPECT_TRUE(x.isEqualTo(AcGeVector3d(1, 1, 0).normal()));
}
} // namespace
