/*
 * Moves and reads a parallel camera held as a target, a direction, an up vector and a field
 * height. Turning it goes through perpendicularUp, which keeps up a unit vector square to
 * toViewer; right() and the pixel scales count on that. Panning and zooming shift the target
 * within the screen plane, and fitting sets the field height. viewProjection and toPixel only read
 * the result, for drawing and for locating points.
 */
#include "gui/ViewCamera.h"

#include <QtMath>
#include <algorithm>
#include <array>
#include <cmath>

namespace
{
// Part of the view left around the drawing by zoom extents.
constexpr float kExtentsMargin = 1.05f;

// Subtracts from `wanted` its part along toViewer, which must have unit length. When nearly
// nothing is left, Y is tried, then Z: looking along Y with Y wanted, both first tries give zero
// and the result is (0, 0, 1).
QVector3D perpendicularUp(const QVector3D& toViewer, const QVector3D& wanted)
{
    QVector3D up = wanted - toViewer * QVector3D::dotProduct(wanted, toViewer);
    if (up.lengthSquared() < 1e-12f)
        up = QVector3D(0, 1, 0) - toViewer * toViewer.y();
    if (up.lengthSquared() < 1e-12f)
        up = QVector3D(0, 0, 1) - toViewer * toViewer.z();
    return up.normalized();
}

// A view without height counts as square, which avoids dividing by zero.
float aspectOf(QSize viewport)
{
    return viewport.height() > 0 ? float(viewport.width()) / float(viewport.height()) : 1.0f;
}
} // namespace

void ViewCamera::look(const QVector3D& eye, const QVector3D& lookAt, const QVector3D& upward,
                      float height)
{
    target = lookAt;
    const QVector3D direction = eye - lookAt;
    // A zero, infinite or NaN length fails this test and the old direction stays.
    if (direction.lengthSquared() > 0.0f && std::isfinite(direction.lengthSquared()))
        toViewer = direction.normalized();
    up = perpendicularUp(toViewer, upward);
    if (height > 0.0f && std::isfinite(height))
        fieldHeight = height;
}

void ViewCamera::setStandard(Standard view)
{
    switch (view)
    {
    // Top sets its own up, because Z, the up wanted for the other views, is its line of sight.
    case Standard::kTop:
        toViewer = {0, 0, 1};
        up = {0, 1, 0};
        return;
    case Standard::kFront:
        toViewer = {0, -1, 0};
        break;
    case Standard::kSide:
        toViewer = {1, 0, 0};
        break;
    case Standard::kIsometric:
        toViewer = QVector3D(1, -1, 1).normalized();
        break;
    }
    up = perpendicularUp(toViewer, {0, 0, 1});
}

void ViewCamera::orbit(float yawRadians, float pitchRadians)
{
    QMatrix4x4 turn;
    // Each rotate multiplies on the right, so a vector is pitched first and then turned about Z.
    // right() still belongs to the old camera, hence toViewer and up change only afterwards.
    turn.rotate(qRadiansToDegrees(yawRadians), 0, 0, 1);
    turn.rotate(qRadiansToDegrees(pitchRadians), right());
    const QVector3D newViewer = turn.map(toViewer).normalized();
    const QVector3D newUp = turn.map(up);
    toViewer = newViewer;
    up = perpendicularUp(toViewer, newUp);
}

void ViewCamera::pan(QPointF pixels, QSize viewport)
{
    const float perPixel = fieldHeight / float(std::max(1, viewport.height()));
    // The target moves against the drag: with 100 units over 500 pixels, 10 pixels to the right
    // shift it 2 units left. Pixel y grows downward, hence the plus for up.
    target -= right() * float(pixels.x()) * perPixel;
    target += up * float(pixels.y()) * perPixel;
}

void ViewCamera::zoom(float factor, QPointF pixel, QSize viewport)
{
    if (!(factor > 0.0f) || !std::isfinite(factor))
        return;
    const float perPixel = fieldHeight / float(std::max(1, viewport.height()));
    const QPointF fromCentre = pixel - QPointF(viewport.width() / 2.0, viewport.height() / 2.0);
    // The scene point under the pixel, worked out with the old scale, so this must come before
    // fieldHeight changes.
    const QVector3D under =
        target + right() * float(fromCentre.x()) * perPixel - up * float(fromCentre.y()) * perPixel;
    fieldHeight *= factor;
    // Scaling the distance to that point with the field keeps it in place: 10 units at 0.2 per
    // pixel become 5 at 0.1 with factor 0.5, both 50 pixels.
    target = under + (target - under) * factor;
}

void ViewCamera::fitField(float width, float height, QSize viewport)
{
    // A field of 200 x 50 in a view of 800 x 400 needs 200 / 2 = 100 units of height.
    const float fitted = std::max(height, width / aspectOf(viewport));
    if (fitted > 0.0f && std::isfinite(fitted))
        fieldHeight = fitted;
}

void ViewCamera::zoomExtents(const QVector3D& boxMin, const QVector3D& boxMax, QSize viewport)
{
    const QVector3D centre = (boxMin + boxMax) / 2;
    const QVector3D r = right();
    float halfWidth = 0, halfHeight = 0;
    for (int corner = 0; corner < 8; ++corner)
    {
        // The three bits of `corner` choose min or max per axis: 5 is max x, min y, max z.
        const QVector3D p((corner & 1) ? boxMax.x() : boxMin.x(),
                          (corner & 2) ? boxMax.y() : boxMin.y(),
                          (corner & 4) ? boxMax.z() : boxMin.z());
        halfWidth = std::max(halfWidth, std::abs(QVector3D::dotProduct(p - centre, r)));
        halfHeight = std::max(halfHeight, std::abs(QVector3D::dotProduct(p - centre, up)));
    }
    target = centre;
    const float height = std::max(2 * halfHeight, 2 * halfWidth / aspectOf(viewport));
    // A box that is a single point, or one seen exactly end on, has no extent on the screen and
    // gets a field of 1.
    fieldHeight = height > 0.0f && std::isfinite(height) ? height * kExtentsMargin : 1.0f;
}

QMatrix4x4 ViewCamera::viewProjection(QSize viewport, float depthRadius) const
{
    const float halfHeight = fieldHeight / 2;
    const float halfWidth = halfHeight * aspectOf(viewport);
    // The minimum keeps the near and far planes apart when the radius is zero.
    const float depth = std::max(depthRadius, 1e-3f);
    QMatrix4x4 projection;
    // The eye stands one unit in front of the target; the depth range reaches `depth` either side.
    projection.ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, 1.0f - depth, 1.0f + depth);
    QMatrix4x4 view;
    view.lookAt(target + toViewer, target, up);
    return projection * view;
}

QPointF ViewCamera::toPixel(const QVector3D& point, QSize viewport) const
{
    const float perPixel = fieldHeight / float(std::max(1, viewport.height()));
    const QVector3D offset = point - target;
    // Distance along the line of sight drops out, so points behind one another share a pixel.
    return {viewport.width() / 2.0 + QVector3D::dotProduct(offset, right()) / perPixel,
            viewport.height() / 2.0 - QVector3D::dotProduct(offset, up) / perPixel};
}
