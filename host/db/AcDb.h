#pragma once
#include "host/rx/Adesk.h"

// Enumerations and constants of the drawing database.
namespace AcDb
{
// How an object is opened. Readers may share an object; a writer has it alone. Notification opens
// never conflict with the others.
enum OpenMode
{
    kForRead = 0,
    kForWrite = 1,
    kForNotify = 2,
};

enum Visibility
{
    kVisible = 0,
    kInvisible = 1,
};

// Colour indexes with a meaning of their own: the colour of the block reference that shows the
// entity, and the colour of the entity's layer. 1 to 255 are the palette colours.
inline constexpr Adesk::UInt16 kColorByBlock = 0;
inline constexpr Adesk::UInt16 kColorByLayer = 256;

// Kinds of 2D polyline: a plain outline, or one whose vertices frame a fitted curve or a spline.
enum Poly2dType
{
    k2dSimplePoly = 0,
    k2dFitCurvePoly = 1,
    k2dQuadSplinePoly = 2,
    k2dCubicSplinePoly = 3,
};

enum Poly3dType
{
    k3dSimplePoly = 0,
    k3dQuadSplinePoly = 1,
    k3dCubicSplinePoly = 2,
};

// Smoothing of a polygon mesh's surface.
enum PolyMeshType
{
    kSimpleMesh = 0,
    kQuadSurfaceMesh = 5,
    kCubicSurfaceMesh = 6,
    kBezierSurfaceMesh = 8,
};
} // namespace AcDb
