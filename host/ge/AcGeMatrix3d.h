#pragma once
#include "host/ge/AcGePoint3d.h"
#include "host/ge/AcGeTol.h"
#include "host/ge/AcGeVector3d.h"

// A 4x4 matrix acting on column vectors: p' = M·p. The last row is (0 0 0 1) for every affine
// matrix built here; points are divided by the homogeneous coordinate when it is not 1.
// Products compose right to left: (A·B)·p applies B first.
class AcGeMatrix3d
{
  public:
    // The identity.
    constexpr AcGeMatrix3d() : entry{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}} {}

    static const AcGeMatrix3d kIdentity;

    double operator()(unsigned row, unsigned column) const { return entry[row][column]; }
    double& operator()(unsigned row, unsigned column) { return entry[row][column]; }

    AcGeMatrix3d& setToIdentity();
    bool isIdentity(const AcGeTol& tol = AcGeContext::gTol) const
    {
        return isEqualTo(kIdentity, tol);
    }
    // Entry by entry within tol.equalPoint().
    bool isEqualTo(const AcGeMatrix3d& other, const AcGeTol& tol = AcGeContext::gTol) const;
    bool operator==(const AcGeMatrix3d& other) const { return isEqualTo(other); }

    double det() const;
    // No inverse exists within tol.equalPoint() (a pivot of the elimination at or below it).
    bool isSingular(const AcGeTol& tol = AcGeContext::gTol) const;

    AcGeMatrix3d operator*(const AcGeMatrix3d& right) const;
    AcGeMatrix3d& operator*=(const AcGeMatrix3d& right) { return postMultBy(right); }
    // this = left · this (left acts after this).
    AcGeMatrix3d& preMultBy(const AcGeMatrix3d& left);
    // this = this · right (right acts first).
    AcGeMatrix3d& postMultBy(const AcGeMatrix3d& right);
    AcGeMatrix3d& setToProduct(const AcGeMatrix3d& left, const AcGeMatrix3d& right);

    // Fills `result` with the inverse and returns true; returns false and leaves `result` alone
    // when a pivot is at or below `tolerance`.
    bool inverse(AcGeMatrix3d& result, double tolerance) const;
    // The inverse; a singular matrix (within gTol.equalPoint()) is returned unchanged.
    AcGeMatrix3d inverse() const;
    // Inverts in place; a singular matrix stays unchanged (test isSingular() first when it
    // matters).
    AcGeMatrix3d& invert();
    AcGeMatrix3d transpose() const;
    AcGeMatrix3d& transposeIt();

    AcGeMatrix3d& setToTranslation(const AcGeVector3d& offset);
    // Right-handed rotation by `angle` radians about the line through `center` along `axis`.
    // A zero axis gives the identity.
    AcGeMatrix3d& setToRotation(double angle, const AcGeVector3d& axis,
                                const AcGePoint3d& center = AcGePoint3d::kOrigin);
    // Uniform scaling about `center`.
    AcGeMatrix3d& setToScaling(double scale, const AcGePoint3d& center = AcGePoint3d::kOrigin);
    // Maps coordinates in the system (origin, x, y, z) to world coordinates: the axes become the
    // first three columns and the origin the fourth. The axes are taken as given (not normalised).
    AcGeMatrix3d& setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                 const AcGeVector3d& yAxis, const AcGeVector3d& zAxis);
    void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                        AcGeVector3d& zAxis) const;
    // Maps coordinates of the "from" system onto the same coordinates of the "to" system.
    AcGeMatrix3d& setToAlignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                     const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                     const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                     const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis);
    // The rotation from a plane's own coordinates (object coordinates of an entity whose extrusion
    // direction is `normal`) to world coordinates, with the plane's X axis chosen by the drawing
    // format's arbitrary-axis rule. A zero normal gives the identity.
    AcGeMatrix3d& setToPlaneToWorld(const AcGeVector3d& normal);
    AcGeMatrix3d& setToWorldToPlane(const AcGeVector3d& normal);

    // The translation part (fourth column).
    AcGeVector3d translation() const;

    static AcGeMatrix3d translation(const AcGeVector3d& offset);
    static AcGeMatrix3d rotation(double angle, const AcGeVector3d& axis,
                                 const AcGePoint3d& center = AcGePoint3d::kOrigin);
    static AcGeMatrix3d scaling(double scale, const AcGePoint3d& center = AcGePoint3d::kOrigin);
    static AcGeMatrix3d alignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                      const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                      const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                      const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis);
    static AcGeMatrix3d planeToWorld(const AcGeVector3d& normal);
    static AcGeMatrix3d worldToPlane(const AcGeVector3d& normal);

    // Row-major entries, entry[row][column].
    double entry[4][4];
};

// Transforms a point (with translation) or a vector (without).
AcGePoint3d operator*(const AcGeMatrix3d& matrix, const AcGePoint3d& point);
AcGeVector3d operator*(const AcGeMatrix3d& matrix, const AcGeVector3d& vector);
