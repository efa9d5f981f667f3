#pragma once
#include "host/dxf/DxfReadContext.h"
#include "host/ge/AcGeMatrix3d.h"
#include "host/ge/AcGePoint3d.h"
#include "host/ge/AcGeVector3d.h"

// Helpers for the groups that carry geometry: a point n is written as x (10 + n), y (20 + n) and
// z (30 + n); an extrusion direction as 210, 220, 230.

// Stores the tag into points[n] when it is a coordinate of point n < count, marking n in `seen`.
inline bool takeDxfCoordinate(const DxfTag& tag, DxfReadContext& context, AcGePoint3d* points,
                              int count, unsigned& seen)
{
    if (tag.code < 10 || tag.code >= 40)
        return false;
    const int n = tag.code % 10;
    if (n >= count)
        return false;
    points[n][static_cast<unsigned>(tag.code / 10 - 1)] = context.real(tag);
    seen |= 1u << n;
    return true;
}

inline bool takeDxfNormal(const DxfTag& tag, DxfReadContext& context, AcGeVector3d& normal)
{
    if (tag.code != 210 && tag.code != 220 && tag.code != 230)
        return false;
    normal[static_cast<unsigned>(tag.code / 10 - 21)] = context.real(tag);
    return true;
}

// The matrix from an entity's object coordinates to world coordinates: the identity for the
// default extrusion, so that plain drawings keep their coordinates bit for bit.
inline AcGeMatrix3d dxfObjectToWorld(const AcGeVector3d& normal)
{
    if (normal.x == 0.0 && normal.y == 0.0 && normal.z == 1.0)
        return AcGeMatrix3d::kIdentity;
    return AcGeMatrix3d::planeToWorld(normal);
}
