#pragma once
#include <QMatrix4x4>
#include <QPointF>
#include <QSize>
#include <QVector3D>

// The parallel camera of the drawing view, in the scene's coordinates (world less the scene's
// origin): it looks at `target` from the direction `toViewer`, with `up` upward on the screen, and
// shows `fieldHeight` drawing units from the bottom to the top of the view.
class ViewCamera
{
  public:
    enum class Standard
    {
        kTop,
        kFront,
        kSide,
        kIsometric,
    };

    QVector3D target{0, 0, 0};
    QVector3D toViewer{0, 0, 1};
    QVector3D up{0, 1, 0};
    float fieldHeight = 1.0f;

    // Sets the camera from an eye point, a target and an up direction (made perpendicular to the
    // line of sight; the Y axis when it is parallel). Eye and target that coincide keep the
    // direction as it is.
    void look(const QVector3D& eye, const QVector3D& lookAt, const QVector3D& upward, float height);
    // One of the standard directions (top: plan view; front: from -Y; side: from +X; isometric:
    // from (1, -1, 1)), target and field kept.
    void setStandard(Standard view);

    // Turns the camera about `target`: `yawRadians` about the world Z axis, `pitchRadians` about
    // the screen's horizontal axis.
    void orbit(float yawRadians, float pitchRadians);
    // Moves the target by `pixels` on a view of `viewport` pixels (the picture follows the mouse).
    void pan(QPointF pixels, QSize viewport);
    // Shows `factor` times as much (below 1 zooms in), keeping the point under `pixel` in place.
    void zoom(float factor, QPointF pixel, QSize viewport);
    // Shows a field of width x height drawing units about the target whole: its height fills the
    // view, or its width when it is wider than the view.
    void fitField(float width, float height, QSize viewport);
    // Shows the whole box from the current direction, with a margin.
    void zoomExtents(const QVector3D& boxMin, const QVector3D& boxMax, QSize viewport);

    QVector3D right() const { return QVector3D::crossProduct(up, toViewer).normalized(); }
    // The transform from scene coordinates to clip coordinates for a view of `viewport` pixels;
    // depth covers `depthRadius` around the target.
    QMatrix4x4 viewProjection(QSize viewport, float depthRadius) const;
    // Where a scene point lands on the view, in pixels from the top left.
    QPointF toPixel(const QVector3D& point, QSize viewport) const;
};
