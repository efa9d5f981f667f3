/*
 * Represents a position in space, kept distinct from a vector: subtracting two points gives a
 * vector, and adding a vector to a point gives a point. That split selects the matrix product, as
 * points take the translation and vectors do not. Comparisons go by distance within a tolerance.
 */
#pragma once
#include "host/ge/AcGeVector3d.h"

// Declared only, because the matrix header includes this one.
class AcGeMatrix3d;

class AcGePoint3d
{
  public:
    AcGePoint3d() = default;
    constexpr AcGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

    static const AcGePoint3d kOrigin;

    AcGePoint3d& set(double xx, double yy, double zz)
    {
        x = xx;
        y = yy;
        z = zz;
        return *this;
    }
    // Coordinates by index 0, 1, 2 (x, y, z); any other index gives z.
    double operator[](unsigned i) const { return i == 0 ? x : i == 1 ? y : z; }
    double& operator[](unsigned i) { return i == 0 ? x : i == 1 ? y : z; }

    double distanceTo(const AcGePoint3d& p) const { return (*this - p).length(); }
    // Equal when the distance is at most the tolerance's equalPoint().
    bool isEqualTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const
    {
        return distanceTo(p) <= tol.equalPoint();
    }
    // The vector from the origin to this point; a matrix applied to it no longer translates.
    AcGeVector3d asVector() const { return {x, y, z}; }
    // The point under the matrix, translation included.
    AcGePoint3d& transformBy(const AcGeMatrix3d& matrix);

    AcGeVector3d operator-(const AcGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
    AcGePoint3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    AcGePoint3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    AcGePoint3d& operator+=(const AcGeVector3d& v) { return *this = *this + v; }
    AcGePoint3d& operator-=(const AcGeVector3d& v) { return *this = *this - v; }
    // Being tolerant, this is not transitive: a may equal b and b equal c while a and c differ.
    bool operator==(const AcGePoint3d& p) const { return isEqualTo(p); }

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};
