/*
 * Builds, combines, inverts and applies 4x4 transforms. The setTo... methods overwrite the whole
 * matrix and return it, and the static factories run them on a fresh identity. Frames and
 * translations are assembled column by column, while rotation and scaling fill in entries and then
 * work out the offset that keeps their centre fixed. Inversion rests on one elimination routine,
 * which also decides what counts as singular. Results are computed in locals before they are
 * stored, so a matrix may serve as both operand and target.
 */
#include "host/ge/AcGeMatrix3d.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
// The drawing format's rule for the X axis of a plane whose normal is nearly the world Z axis.
constexpr double kArbitraryAxisLimit = 1.0 / 64.0;

// Fills the top three rows only; the last row stays (0 0 0 1) from the default constructor, which
// keeps the result affine.
AcGeMatrix3d withColumns(const AcGeVector3d& x, const AcGeVector3d& y, const AcGeVector3d& z,
                         const AcGeVector3d& offset)
{
    AcGeMatrix3d m;
    const AcGeVector3d* columns[4] = {&x, &y, &z, &offset};
    for (unsigned c = 0; c < 4; ++c)
        for (unsigned r = 0; r < 3; ++r)
            m.entry[r][c] = (*columns[c])[r];
    return m;
}
} // namespace

AcGeMatrix3d& AcGeMatrix3d::setToIdentity()
{
    return *this = AcGeMatrix3d();
}

// The tolerance is absolute and the same for all entries, so a translation in the fourth column is
// held to the same limit as a rotation's cosines.
bool AcGeMatrix3d::isEqualTo(const AcGeMatrix3d& other, const AcGeTol& tol) const
{
    for (unsigned r = 0; r < 4; ++r)
        for (unsigned c = 0; c < 4; ++c)
            if (std::fabs(entry[r][c] - other.entry[r][c]) > tol.equalPoint())
                return false;
    return true;
}

double AcGeMatrix3d::det() const
{
    // Elimination with partial pivoting on a copy; the product of the pivots, signed by the swaps.
    double a[4][4];
    std::copy(&entry[0][0], &entry[0][0] + 16, &a[0][0]);
    double result = 1.0;
    for (unsigned col = 0; col < 4; ++col)
    {
        unsigned pivot = col;
        for (unsigned r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                pivot = r;
        // The test is for exactly zero, unlike isSingular(): a uniform scaling by 1e-12 has
        // determinant 1e-36 here, yet counts as singular under a tolerance of 1e-10.
        if (a[pivot][col] == 0.0)
            return 0.0;
        if (pivot != col)
        {
            // Each row swap flips the determinant's sign. A matrix that exchanges X and Y has four
            // pivots of 1 and one swap, giving -1.
            std::swap(a[pivot], a[col]);
            result = -result;
        }
        result *= a[col][col];
        for (unsigned r = col + 1; r < 4; ++r)
        {
            // Taken before the inner loop, whose first step clears a[r][col].
            const double factor = a[r][col] / a[col][col];
            for (unsigned c = col; c < 4; ++c)
                a[r][c] -= factor * a[col][c];
        }
    }
    return result;
}

// Runs the full inversion and discards its result, so the answer agrees with inverse() at the same
// tolerance. The limit applies to pivots, not to the determinant.
bool AcGeMatrix3d::isSingular(const AcGeTol& tol) const
{
    AcGeMatrix3d unused;
    return !inverse(unused, tol.equalPoint());
}

AcGeMatrix3d AcGeMatrix3d::operator*(const AcGeMatrix3d& right) const
{
    AcGeMatrix3d product;
    for (unsigned r = 0; r < 4; ++r)
        for (unsigned c = 0; c < 4; ++c)
        {
            double sum = 0.0;
            for (unsigned k = 0; k < 4; ++k)
                sum += entry[r][k] * right.entry[k][c];
            product.entry[r][c] = sum;
        }
    return product;
}

AcGeMatrix3d& AcGeMatrix3d::preMultBy(const AcGeMatrix3d& left)
{
    return *this = left * *this;
}

AcGeMatrix3d& AcGeMatrix3d::postMultBy(const AcGeMatrix3d& right)
{
    return *this = *this * right;
}

AcGeMatrix3d& AcGeMatrix3d::setToProduct(const AcGeMatrix3d& left, const AcGeMatrix3d& right)
{
    return *this = left * right;
}

// Row operations that turn the copy `a` into the identity turn `inv` into the inverse. For a
// scaling by 2 about (3,0,0), the first row (2 0 0 -3) is halved to (1 0 0 -1.5), and clearing the
// last column then leaves (0.5 0 0 1.5) in `inv`, which again maps 3 to 3.
bool AcGeMatrix3d::inverse(AcGeMatrix3d& result, double tolerance) const
{
    // Gauss-Jordan elimination with partial pivoting on [A | I].
    double a[4][4];
    std::copy(&entry[0][0], &entry[0][0] + 16, &a[0][0]);
    AcGeMatrix3d inv;
    for (unsigned col = 0; col < 4; ++col)
    {
        unsigned pivot = col;
        for (unsigned r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                pivot = r;
        // Written as a negated comparison so that a NaN pivot is rejected too.
        if (!(std::fabs(a[pivot][col]) > tolerance))
            return false;
        std::swap(a[pivot], a[col]);
        // Both halves need the same swap, or `inv` would no longer match the rows of `a`.
        std::swap(inv.entry[pivot], inv.entry[col]);
        // Read before the loop, which overwrites the pivot with 1.
        const double scale = 1.0 / a[col][col];
        for (unsigned c = 0; c < 4; ++c)
        {
            a[col][c] *= scale;
            inv.entry[col][c] *= scale;
        }
        // Rows above the pivot are cleared as well as those below, so no back substitution is
        // needed.
        for (unsigned r = 0; r < 4; ++r)
        {
            if (r == col || a[r][col] == 0.0)
                continue;
            const double factor = a[r][col];
            for (unsigned c = 0; c < 4; ++c)
            {
                a[r][c] -= factor * a[col][c];
                inv.entry[r][c] -= factor * inv.entry[col][c];
            }
        }
    }
    // Stored only after every pivot has passed; this leaves `result` untouched on failure and lets
    // invert() pass *this.
    result = inv;
    return true;
}

AcGeMatrix3d AcGeMatrix3d::inverse() const
{
    // Starts as a copy because the call below writes nothing for a singular matrix; its return
    // value is ignored, so callers who must know use isSingular() or the overload returning bool.
    AcGeMatrix3d result = *this;
    inverse(result, AcGeContext::gTol.equalPoint());
    return result;
}

AcGeMatrix3d& AcGeMatrix3d::invert()
{
    inverse(*this, AcGeContext::gTol.equalPoint());
    return *this;
}

AcGeMatrix3d AcGeMatrix3d::transpose() const
{
    AcGeMatrix3d t;
    for (unsigned r = 0; r < 4; ++r)
        for (unsigned c = 0; c < 4; ++c)
            t.entry[r][c] = entry[c][r];
    return t;
}

AcGeMatrix3d& AcGeMatrix3d::transposeIt()
{
    return *this = transpose();
}

AcGeMatrix3d& AcGeMatrix3d::setToTranslation(const AcGeVector3d& offset)
{
    return *this = withColumns(AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis,
                               offset);
}

// Uses the axis-angle formula on the normalised axis, so the length of `axis` has no effect, while
// reversing it reverses the turn.
AcGeMatrix3d& AcGeMatrix3d::setToRotation(double angle, const AcGeVector3d& axis,
                                          const AcGePoint3d& center)
{
    const AcGeVector3d u = axis.normal();
    if (u.isZeroLength())
        return setToIdentity();
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double t = 1.0 - c;
    // Also zeroes the fourth column, so that `moved` below is the centre under the rotation alone.
    setToIdentity();
    entry[0][0] = t * u.x * u.x + c;
    entry[0][1] = t * u.x * u.y - s * u.z;
    entry[0][2] = t * u.x * u.z + s * u.y;
    entry[1][0] = t * u.x * u.y + s * u.z;
    entry[1][1] = t * u.y * u.y + c;
    entry[1][2] = t * u.y * u.z - s * u.x;
    entry[2][0] = t * u.x * u.z - s * u.y;
    entry[2][1] = t * u.y * u.z + s * u.x;
    entry[2][2] = t * u.z * u.z + c;
    // Rotating about a line off the origin: the centre must stay where it is.
    const AcGeVector3d moved = (*this * center).asVector();
    // A quarter turn about Z through (1,0,0) takes the centre to (0,1,0), so the offset becomes
    // (1,-1,0) and brings it back to (1,0,0).
    for (unsigned r = 0; r < 3; ++r)
        entry[r][3] = center[r] - moved[r];
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToScaling(double scale, const AcGePoint3d& center)
{
    setToIdentity();
    for (unsigned r = 0; r < 3; ++r)
    {
        entry[r][r] = scale;
        // Solves scale * c + offset = c for each coordinate. Scale 2 about x = 3 gives the offset
        // -3, and 2 * 3 - 3 = 3.
        entry[r][3] = center[r] * (1.0 - scale);
    }
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                           const AcGeVector3d& yAxis, const AcGeVector3d& zAxis)
{
    return *this = withColumns(xAxis, yAxis, zAxis, origin.asVector());
}

// Reads back the columns that setCoordSystem() stores. The axes keep any scale the matrix carries,
// and the last row is ignored.
void AcGeMatrix3d::getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                                  AcGeVector3d& zAxis) const
{
    xAxis.set(entry[0][0], entry[1][0], entry[2][0]);
    yAxis.set(entry[0][1], entry[1][1], entry[2][1]);
    zAxis.set(entry[0][2], entry[1][2], entry[2][2]);
    origin.set(entry[0][3], entry[1][3], entry[2][3]);
}

AcGeMatrix3d&
AcGeMatrix3d::setToAlignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                 const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                 const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                 const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis)
{
    AcGeMatrix3d from;
    from.setCoordSystem(fromOrigin, fromXAxis, fromYAxis, fromZAxis);
    AcGeMatrix3d to;
    to.setCoordSystem(toOrigin, toXAxis, toYAxis, toZAxis);
    // The inverse takes a world point to "from" coordinates, then `to` places those in the world
    // again. With equal axes and origins (1,0,0) and (5,0,0), the point (1,0,0) becomes (0,0,0)
    // and then (5,0,0). The "from" axes must be linearly independent, since inverse() returns a
    // singular matrix unchanged.
    return *this = to * from.inverse();
}

AcGeMatrix3d& AcGeMatrix3d::setToPlaneToWorld(const AcGeVector3d& normal)
{
    const AcGeVector3d n = normal.normal();
    if (n.isZeroLength())
        return setToIdentity();
    // Tested on the unit normal, so its length does not affect the choice; both components must be
    // strictly below the limit.
    const bool nearZ = std::fabs(n.x) < kArbitraryAxisLimit && std::fabs(n.y) < kArbitraryAxisLimit;
    // Crossing with Y near the Z axis avoids the vanishing product of two nearly parallel vectors.
    // The normal (0,0,1) gives X = (1,0,0) and thus the identity; (1,0,0) uses Z and gives X =
    // (0,1,0), Y = (0,0,1).
    const AcGeVector3d xAxis =
        (nearZ ? AcGeVector3d::kYAxis : AcGeVector3d::kZAxis).crossProduct(n).normal();
    const AcGeVector3d yAxis = n.crossProduct(xAxis).normal();
    return *this = withColumns(xAxis, yAxis, n, AcGeVector3d());
}

AcGeMatrix3d& AcGeMatrix3d::setToWorldToPlane(const AcGeVector3d& normal)
{
    // The plane's axes are orthonormal, so the inverse rotation is the transpose.
    return setToPlaneToWorld(normal).transposeIt();
}

AcGeVector3d AcGeMatrix3d::translation() const
{
    return {entry[0][3], entry[1][3], entry[2][3]};
}

// Like the factories below, returns a copy of the matrix that the setter's reference names, so
// nothing refers to the temporary afterwards.
AcGeMatrix3d AcGeMatrix3d::translation(const AcGeVector3d& offset)
{
    return AcGeMatrix3d().setToTranslation(offset);
}

AcGeMatrix3d AcGeMatrix3d::rotation(double angle, const AcGeVector3d& axis,
                                    const AcGePoint3d& center)
{
    return AcGeMatrix3d().setToRotation(angle, axis, center);
}

AcGeMatrix3d AcGeMatrix3d::scaling(double scale, const AcGePoint3d& center)
{
    return AcGeMatrix3d().setToScaling(scale, center);
}

AcGeMatrix3d AcGeMatrix3d::alignCoordSys(const AcGePoint3d& fromOrigin,
                                         const AcGeVector3d& fromXAxis,
                                         const AcGeVector3d& fromYAxis,
                                         const AcGeVector3d& fromZAxis, const AcGePoint3d& toOrigin,
                                         const AcGeVector3d& toXAxis, const AcGeVector3d& toYAxis,
                                         const AcGeVector3d& toZAxis)
{
    return AcGeMatrix3d().setToAlignCoordSys(fromOrigin, fromXAxis, fromYAxis, fromZAxis, toOrigin,
                                             toXAxis, toYAxis, toZAxis);
}

AcGeMatrix3d AcGeMatrix3d::planeToWorld(const AcGeVector3d& normal)
{
    return AcGeMatrix3d().setToPlaneToWorld(normal);
}

AcGeMatrix3d AcGeMatrix3d::worldToPlane(const AcGeVector3d& normal)
{
    return AcGeMatrix3d().setToWorldToPlane(normal);
}

AcGePoint3d operator*(const AcGeMatrix3d& m, const AcGePoint3d& p)
{
    double out[4];
    for (unsigned r = 0; r < 4; ++r)
        out[r] = m.entry[r][0] * p.x + m.entry[r][1] * p.y + m.entry[r][2] * p.z + m.entry[r][3];
    // Only a projective matrix has another last row; a zero weight leaves the point undivided
    // rather than producing infinities.
    if (out[3] != 1.0 && out[3] != 0.0)
        return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
    return {out[0], out[1], out[2]};
}

// Leaves out the fourth column and the last row, so directions and differences of points do not
// shift under a translation.
AcGeVector3d operator*(const AcGeMatrix3d& m, const AcGeVector3d& v)
{
    AcGeVector3d out;
    for (unsigned r = 0; r < 3; ++r)
        out[r] = m.entry[r][0] * v.x + m.entry[r][1] * v.y + m.entry[r][2] * v.z;
    return out;
}
