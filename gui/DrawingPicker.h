#pragma once
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <vector>

#include "gui/DrawingScene.h"
#include "gui/ViewCamera.h"

// Which entities of a scene lie under the mouse, as a CAD program picks them: the answers are
// indexes into DrawingScene::entities, for a camera on a view of `viewport` pixels.
class DrawingPicker
{
  public:
    // How close to a wire (in pixels) a click still hits it.
    static constexpr double kPickRadiusPixels = 4.0;

    DrawingPicker(const DrawingScene& scene, const ViewCamera& camera, QSize viewport)
        : m_scene(scene), m_camera(camera), m_viewport(viewport)
    {
    }

    // The entity under `pixel`: of the faces covering it and the wires within the pick radius,
    // the one nearest the viewer. -1 when there is none.
    int pickAt(QPointF pixel) const;
    // Entities wholly inside `rect` (a window dragged left to right).
    std::vector<int> windowSelect(const QRectF& rect) const;
    // Entities inside or touching `rect` (a crossing dragged right to left).
    std::vector<int> crossingSelect(const QRectF& rect) const;

  private:
    QRectF screenBox(const DrawingScene::Entity& entity) const;
    bool touches(const DrawingScene::Entity& entity, const QRectF& rect) const;
    // Depth toward the viewer of the entity's nearest piece under `pixel`; false when none is.
    bool depthUnder(const DrawingScene::Entity& entity, QPointF pixel, float& depth) const;

    const DrawingScene& m_scene;
    const ViewCamera& m_camera;
    QSize m_viewport;
};
