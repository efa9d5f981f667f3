#include "host/ed/acgsViewCamera.h"

#include <algorithm>
#include <cmath>

#include "host/db/AcDbAbstractViewTableRecord.h"
#include "host/db/AcDbCurrentSpace.h"
#include "host/db/AcDbEntity.h"
#include "host/db/AcDbExtents.h"
#include "host/db/acdbOpen.h"
#include "host/ed/AcGsView.h"
#include "host/ge/AcGeMatrix3d.h"

namespace
{
// A lens length in millimetres frames as on 35 mm film, whose picture is 24 mm high.
constexpr double kFilmHeight = 24.0;
constexpr double kDefaultLensLength = 50.0;
// Part of the viewer left around the drawing when it shows the extents.
constexpr double kExtentsMargin = 1.05;

bool isFinite(double value)
{
    return std::isfinite(value);
}

bool isFinite(const AcGeVector3d& v)
{
    return isFinite(v.x) && isFinite(v.y) && isFinite(v.z);
}

bool isFinite(const AcGePoint3d& p)
{
    return isFinite(p.x) && isFinite(p.y) && isFinite(p.z);
}

// The display's axes in world coordinates, with `toViewer` the unit view direction.
struct DisplayAxes
{
    AcGeVector3d right;
    AcGeVector3d up;
    AcGeVector3d toViewer;
};

// The object coordinate system of the view direction gives the axes of an untwisted view; a twist
// turns the picture counter-clockwise, so the axes turn the other way about the line of sight.
DisplayAxes displayAxes(const AcGeVector3d& toViewer, double twist)
{
    const AcGeMatrix3d plane = AcGeMatrix3d::planeToWorld(toViewer);
    const AcGeMatrix3d turn = AcGeMatrix3d::rotation(-twist, toViewer);
    return {(turn * (plane * AcGeVector3d::kXAxis)).normal(),
            (turn * (plane * AcGeVector3d::kYAxis)).normal(), toViewer};
}

// The distance from the target at which a view of width x height fills the viewer, when
// `halfFieldTangent` is the tangent of half the field across the viewer's height.
double fillingDistance(double width, double height, double halfFieldTangent)
{
    const double fitted = std::max(height, width / kAcGsViewerAspect);
    return fitted / (2.0 * halfFieldTangent);
}

double halfFieldTangent(const AcDbAbstractViewTableRecord& record)
{
    if (!record.perspectiveEnabled())
        return std::tan(kAcGsViewerFieldOfView / 2.0);
    const double lens = record.lensLength();
    return kFilmHeight / 2.0 / (lens > 0.0 && isFinite(lens) ? lens : kDefaultLensLength);
}

bool holdsView(const AcDbAbstractViewTableRecord& record)
{
    const AcGeVector3d direction = record.viewDirection();
    const double height = record.height();
    const double width = record.width();
    return isFinite(direction) && !direction.normal().isZeroLength() && height > 0.0 &&
           isFinite(height) && isFinite(width) && isFinite(record.viewTwist()) &&
           isFinite(record.target()) && isFinite(record.centerPoint().x) &&
           isFinite(record.centerPoint().y);
}

void loadRecordedView(const AcDbAbstractViewTableRecord& record, AcGsView& view)
{
    const DisplayAxes axes = displayAxes(record.viewDirection().normal(), record.viewTwist());
    const AcGePoint2d centre = record.centerPoint();
    const AcGePoint3d target = record.target() + axes.right * centre.x + axes.up * centre.y;
    const double height = record.height();
    const double width = record.width() > 0.0 ? record.width() : height;
    const double distance = fillingDistance(width, height, halfFieldTangent(record));
    view.setView(target + axes.toViewer * distance, target, axes.up, width, height,
                 record.perspectiveEnabled() ? AcGsView::kPerspective : AcGsView::kParallel);
}

// The box of the visible entities of the current space that have finite extents, leaving out
// those on frozen layers, as the host's zoom to the extents and its selection do.
AcDbExtents currentSpaceExtents(AcDbDatabase* database)
{
    AcDbExtents all;
    if (database == nullptr)
        return all;
    for (const AcDbObjectId& id : selectableSpaceEntities(*database))
    {
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        AcDbExtents extents;
        if (entity->visibility() == AcDb::kVisible &&
            entity->getGeomExtents(extents) == Acad::eOk && isFinite(extents.minPoint()) &&
            isFinite(extents.maxPoint()))
            all.addExt(extents);
        entity->close();
    }
    return all;
}

void loadExtentsView(const AcDbAbstractViewTableRecord& record, AcDbDatabase* database,
                     AcGsView& view)
{
    const AcGeVector3d saved = record.viewDirection();
    const bool hasDirection = isFinite(saved) && !saved.normal().isZeroLength();
    const double twist = hasDirection && isFinite(record.viewTwist()) ? record.viewTwist() : 0.0;
    const DisplayAxes axes =
        displayAxes(hasDirection ? saved.normal() : AcGeVector3d::kZAxis, twist);
    const AcDbExtents box = currentSpaceExtents(database);
    if (!box.isValid())
    {
        const AcGePoint3d target = isFinite(record.target()) ? record.target() : AcGePoint3d();
        view.setView(target + axes.toViewer * fillingDistance(1.0, 1.0, halfFieldTangent(record)),
                     target, axes.up, 1.0, 1.0);
        return;
    }
    const AcGePoint3d low = box.minPoint();
    const AcGePoint3d high = box.maxPoint();
    // Halves first: the sum of two large coordinates could overflow.
    const AcGePoint3d centre(low.x / 2 + high.x / 2, low.y / 2 + high.y / 2,
                             low.z / 2 + high.z / 2);
    double halfWidth = 0.0, halfHeight = 0.0, halfDepth = 0.0;
    for (int corner = 0; corner < 8; ++corner)
    {
        const AcGePoint3d p((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y,
                            (corner & 4) ? high.z : low.z);
        const AcGeVector3d offset = p - centre;
        halfWidth = std::max(halfWidth, std::fabs(offset.dotProduct(axes.right)));
        halfHeight = std::max(halfHeight, std::fabs(offset.dotProduct(axes.up)));
        halfDepth = std::max(halfDepth, std::fabs(offset.dotProduct(axes.toViewer)));
    }
    double height =
        std::max(2.0 * halfHeight, 2.0 * halfWidth / kAcGsViewerAspect) * kExtentsMargin;
    if (!(height > 0.0) || !isFinite(height))
        height = 1.0;
    const double width = height * kAcGsViewerAspect;
    // The box's side nearest the eye fills the viewer, so that the whole box lies in front of it.
    const double distance =
        halfDepth + fillingDistance(width, height, std::tan(kAcGsViewerFieldOfView / 2.0));
    view.setView(centre + axes.toViewer * distance, centre, axes.up, width, height);
}
} // namespace

void acgsLoadSavedView(const AcDbAbstractViewTableRecord& record, AcDbDatabase* database,
                       AcGsView& view)
{
    if (holdsView(record))
        loadRecordedView(record, view);
    else
        loadExtentsView(record, database, view);
}
