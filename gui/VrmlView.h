#pragma once
#include <Inventor/SbRotation.h>
#include <Inventor/SbVec3f.h>
#include <QOpenGLWidget>
#include <QPoint>
#include <memory>

#include "gui/VrmlScene.h"

class SoDirectionalLight;
class SoPerspectiveCamera;
class SoSeparator;

// A VRML scene drawn by Coin in an OpenGL widget, with examine navigation: left drag turns the
// camera about the scene's centre, middle drag (or Shift with the left button) pans, the wheel
// moves toward the centre. A light at the viewer, as VRML viewers have by default.
class VrmlView : public QOpenGLWidget
{
    Q_OBJECT

  public:
    explicit VrmlView(QWidget* parent = nullptr);
    ~VrmlView() override;

    // The scene to draw (shared with the panel); the camera goes to its first viewpoint, or looks
    // at the whole scene when it has none.
    void setScene(std::shared_ptr<const VrmlScene> scene);
    // Puts the camera at viewpoint `index` of the scene.
    void goToViewpoint(int index);
    // Looks at the whole scene along the current direction.
    void viewAll();

    SbVec3f cameraPosition() const;
    SbRotation cameraOrientation() const;

  protected:
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    void placeCamera(const SbVec3f& position, const SbRotation& orientation, float heightAngle);
    void fitClippingPlanes();

    std::shared_ptr<const VrmlScene> m_scene;
    SoSeparator* m_root = nullptr;
    SoPerspectiveCamera* m_camera = nullptr;
    SoDirectionalLight* m_headlight = nullptr;
    SbVec3f m_centre{0, 0, 0};
    float m_radius = 1.0f;
    std::uint32_t m_cacheContext = 0;
    QPoint m_lastAt;
};
