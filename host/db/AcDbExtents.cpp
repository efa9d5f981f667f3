/*
 * Grows an axis-aligned box, with emptiness encoded in the corners themselves. addPoint does the
 * widening and the other growing methods feed it corners, while set replaces both corners at once.
 */
#include "host/db/AcDbExtents.h"

#include <algorithm>
#include <limits>

namespace
{
constexpr double kHuge = std::numeric_limits<double>::max();
} // namespace

// With the extremes reversed, the first point wins both comparisons in addPoint and becomes both
// corners without a special case.
AcDbExtents::AcDbExtents() : m_min(kHuge, kHuge, kHuge), m_max(-kHuge, -kHuge, -kHuge) {}

AcDbExtents::AcDbExtents(const AcGePoint3d& minPoint, const AcGePoint3d& maxPoint) : AcDbExtents()
{
    // Adding the points to an empty box sorts each coordinate, so swapped corners, which set
    // refuses, are accepted here.
    addPoint(minPoint);
    addPoint(maxPoint);
}

Acad::ErrorStatus AcDbExtents::set(const AcGePoint3d& minPoint, const AcGePoint3d& maxPoint)
{
    if (minPoint.x > maxPoint.x || minPoint.y > maxPoint.y || minPoint.z > maxPoint.z)
        return Acad::eInvalidExtents;
    m_min = minPoint;
    m_max = maxPoint;
    return Acad::eOk;
}

bool AcDbExtents::isValid() const
{
    return m_min.x <= m_max.x && m_min.y <= m_max.y && m_min.z <= m_max.z;
}

void AcDbExtents::addPoint(const AcGePoint3d& point)
{
    for (unsigned i = 0; i < 3; ++i)
    {
        m_min[i] = std::min(m_min[i], point[i]);
        m_max[i] = std::max(m_max[i], point[i]);
    }
}

void AcDbExtents::addExt(const AcDbExtents& other)
{
    if (!other.isValid())
        return;
    addPoint(other.m_min);
    addPoint(other.m_max);
}

void AcDbExtents::transformBy(const AcGeMatrix3d& matrix)
{
    if (!isValid())
        return;
    const AcDbExtents before = *this;
    *this = AcDbExtents();
    for (int corner = 0; corner < 8; ++corner)
    {
        // Bits 0, 1 and 2 pick the maximum of x, y and z: corner 5 (binary 101) is max x, min y,
        // max z.
        const AcGePoint3d p((corner & 1) ? before.m_max.x : before.m_min.x,
                            (corner & 2) ? before.m_max.y : before.m_min.y,
                            (corner & 4) ? before.m_max.z : before.m_min.z);
        addPoint(matrix * p);
    }
}

void AcDbExtents::addExtruded(const AcGeVector3d& offset)
{
    if (!isValid())
        return;
    // The copy keeps the second step from reading a corner the first has moved: x from 0 to 2 with
    // offset 5 must end at 7, not 10.
    const AcDbExtents before = *this;
    addPoint(before.m_min + offset);
    addPoint(before.m_max + offset);
}
