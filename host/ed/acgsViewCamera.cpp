#include "host/ed/acgsViewCamera.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "host/db/AcDbAbstractViewTableRecord.h"
#include "host/db/AcDbCurrentSpace.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbEntity.h"
#include "host/db/AcDbExtents.h"
#include "host/db/acdbOpen.h"
#include "host/ed/AcGsView.h"
#include "host/ge/AcGeMatrix3d.h"
#include "host/win/ParallelIndex.h"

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

// The boxes of the visible entities of the current space that have finite extents, leaving out
// those on frozen layers, as the host's zoom to the extents and its selection do, and the box of
// them all.
struct ShownBoxes
{
    std::int64_t serial = -1;
    std::uint64_t changeCount = 0;
    AcDbExtents all;
    std::vector<AcDbExtents> each;
};

// The box of the entity `id` when it is shown and finite.
bool measureBox(const AcDbObjectId& id, AcDbExtents& extents)
{
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
        return false;
    const bool shown = entity->visibility() == AcDb::kVisible &&
                       entity->getGeomExtents(extents) == Acad::eOk &&
                       isFinite(extents.minPoint()) && isFinite(extents.maxPoint());
    entity->close();
    return shown;
}

ShownBoxes measureShownBoxes(AcDbDatabase& database)
{
    // A drawing of a million entities is measured in shares on every processor (entities open
    // for read from several threads at once), each box in the entity's own place, which the
    // shown ones then close up in drawing order.
    constexpr std::size_t kShareEntities = 16384;
    const std::vector<AcDbObjectId> ids = selectableSpaceEntities(database);
    ShownBoxes shown;
    shown.each.resize(ids.size());
    std::vector<char> isShown(ids.size(), 0);
    forEachInShares(ids.size(), kShareEntities,
                    [&](std::size_t i) { isShown[i] = measureBox(ids[i], shown.each[i]); });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (isShown[i])
        {
            shown.all.addExt(shown.each[i]);
            shown.each[kept++] = shown.each[i];
        }
    shown.each.resize(kept);
    // Opening the entities may have loaded them, which counts as a change.
    shown.serial = database.serial();
    shown.changeCount = database.changeCount();
    return shown;
}

// Kept while the drawing stays unchanged: the viewport and every named view ask for them.
const ShownBoxes& shownBoxes(AcDbDatabase* database)
{
    static const ShownBoxes none;
    thread_local ShownBoxes kept;
    if (database == nullptr)
        return none;
    if (kept.serial != database->serial() || kept.changeCount != database->changeCount())
        kept = measureShownBoxes(*database);
    return kept;
}

// Corner `corner` (0 to 7) of the box `extents`.
AcGePoint3d boxCorner(const AcDbExtents& extents, int corner)
{
    const AcGePoint3d low = extents.minPoint();
    const AcGePoint3d high = extents.maxPoint();
    return {(corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y,
            (corner & 4) ? high.z : low.z};
}

// A parallel view of width x height seen by the viewer with its eye at `distance` from the
// target plane: half the view's and half the viewer's window's width and height in that plane.
struct Frame
{
    double distance;
    double halfWidth;
    double halfHeight;
    double windowHalfWidth;
    double windowHalfHeight;
};

// The box `extents` in display coordinates about `target`: its middle and half its size across
// the sight (right, up) and along it (toward the viewer).
struct DisplaySpan
{
    double middle[3];
    double half[3];

    bool overlaps(const Frame& frame) const
    {
        return std::fabs(middle[0]) <= frame.halfWidth + half[0] &&
               std::fabs(middle[1]) <= frame.halfHeight + half[1];
    }
    double nearest() const { return middle[2] + half[2]; }
};

DisplaySpan displaySpan(const AcDbExtents& extents, const DisplayAxes& axes,
                        const AcGePoint3d& target)
{
    const AcGePoint3d low = extents.minPoint();
    const AcGePoint3d high = extents.maxPoint();
    // Halves first: the sum of two large coordinates could overflow.
    const AcGeVector3d middle =
        AcGePoint3d(low.x / 2 + high.x / 2, low.y / 2 + high.y / 2, low.z / 2 + high.z / 2) -
        target;
    const AcGeVector3d half = (high - low) / 2;
    const AcGeVector3d* along[3] = {&axes.right, &axes.up, &axes.toViewer};
    DisplaySpan span{};
    for (int axis = 0; axis < 3; ++axis)
    {
        const AcGeVector3d& a = *along[axis];
        span.middle[axis] = middle.dotProduct(a);
        span.half[axis] =
            std::fabs(half.x * a.x) + std::fabs(half.y * a.y) + std::fabs(half.z * a.z);
    }
    return span;
}

// How far from the target plane the eye must stand for the points of the box `extents` inside
// the window to stay in it. A point at `depth` toward the viewer, at a part r of the window's half
// size off its middle, is in the window of an eye at distance D when D >= depth + r x distance.
// That bound is convex, so over the box it is largest at a corner. No point the view shows lies
// outside the window (r <= 1), so the box's nearest depth + distance bounds it as well.
double distanceShowing(const AcDbExtents& extents, const DisplayAxes& axes,
                       const AcGePoint3d& target, const Frame& frame)
{
    double atCorners = 0.0;
    double nearest = -std::numeric_limits<double>::infinity();
    for (int corner = 0; corner < 8; ++corner)
    {
        const AcGeVector3d offset = boxCorner(extents, corner) - target;
        const double depth = offset.dotProduct(axes.toViewer);
        const double part =
            std::max(std::fabs(offset.dotProduct(axes.right)) / frame.windowHalfWidth,
                     std::fabs(offset.dotProduct(axes.up)) / frame.windowHalfHeight);
        atCorners = std::max(atCorners, depth + part * frame.distance);
        nearest = std::max(nearest, depth);
    }
    return std::min(atCorners, nearest + frame.distance);
}

// The distance from the target at which the viewer, in perspective, shows all that a parallel
// view of width x height shows. At the filling distance the target plane fills the viewer as the
// view shows it, but what stands out of it toward the viewer appears larger and may spill out of
// the window: the eye stands back as far as the entities of `database` inside the view need.
double parallelViewDistance(const DisplayAxes& axes, const AcGePoint3d& target, double width,
                            double height, AcDbDatabase* database)
{
    const double tangent = std::tan(kAcGsViewerFieldOfView / 2.0);
    const double filling = fillingDistance(width, height, tangent);
    const Frame frame{filling, width / 2, height / 2, filling * tangent * kAcGsViewerAspect,
                      filling * tangent};
    const ShownBoxes& shown = shownBoxes(database);
    // No entity needs more than the box of them all: most drawings lie in their target plane.
    if (!shown.all.isValid() || !(distanceShowing(shown.all, axes, target, frame) > filling))
        return filling;
    double distance = filling;
    for (const AcDbExtents& extents : shown.each)
    {
        // The corners only of boxes in the view that might stand out further than needed so far.
        const DisplaySpan span = displaySpan(extents, axes, target);
        if (!span.overlaps(frame) || !(span.nearest() + frame.distance > distance))
            continue;
        const double needed = distanceShowing(extents, axes, target, frame);
        if (isFinite(needed))
            distance = std::max(distance, needed);
    }
    return distance;
}

void loadRecordedView(const AcDbAbstractViewTableRecord& record, AcDbDatabase* database,
                      AcGsView& view)
{
    const DisplayAxes axes = displayAxes(record.viewDirection().normal(), record.viewTwist());
    const AcGePoint2d centre = record.centerPoint();
    const AcGePoint3d target = record.target() + axes.right * centre.x + axes.up * centre.y;
    const double height = record.height();
    const double width = record.width() > 0.0 ? record.width() : height;
    const double distance = record.perspectiveEnabled()
                                ? fillingDistance(width, height, halfFieldTangent(record))
                                : parallelViewDistance(axes, target, width, height, database);
    view.setView(target + axes.toViewer * distance, target, axes.up, width, height,
                 record.perspectiveEnabled() ? AcGsView::kPerspective : AcGsView::kParallel);
}

void loadExtentsView(const AcDbAbstractViewTableRecord& record, AcDbDatabase* database,
                     AcGsView& view)
{
    const AcGeVector3d saved = record.viewDirection();
    const bool hasDirection = isFinite(saved) && !saved.normal().isZeroLength();
    const double twist = hasDirection && isFinite(record.viewTwist()) ? record.viewTwist() : 0.0;
    const DisplayAxes axes =
        displayAxes(hasDirection ? saved.normal() : AcGeVector3d::kZAxis, twist);
    const AcDbExtents box = shownBoxes(database).all;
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
        const AcGeVector3d offset = boxCorner(box, corner) - centre;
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
        loadRecordedView(record, database, view);
    else
        loadExtentsView(record, database, view);
}
