#pragma once
#include <QOpenGLWidget>
#include <QPoint>
#include <QTimer>
#include <memory>
#include <vector>

#include "gui/DrawingRenderer.h"
#include "gui/DrawingScene.h"
#include "gui/ViewCamera.h"

// The drawing view: a scene drawn with OpenGL and the mouse as a CAD program uses it.
//
// Left click picks the entity under the cursor; a left drag draws a rectangle that selects the
// entities inside it when dragged to the right (window) or those it touches when dragged to the
// left (crossing); with Shift, a pick or a rectangle removes from the selection instead. Middle
// drag pans, right drag (or Shift with the middle button) orbits, the wheel zooms at the cursor,
// a middle double click zooms to the extents. Enter, Space or a right click without dragging end
// a selection (selectionEnded(true)); Escape cancels it (selectionEnded(false)) or, when no
// selection is asked for, clears the selection.
class DrawingView : public QOpenGLWidget
{
    Q_OBJECT

  public:
    // What a click does while a command asks for entities.
    enum class PickMode
    {
        kSelect,       // clicks and rectangles grow or shrink the selection
        kSingleEntity, // one click answers with one entity (entityPicked)
    };

    explicit DrawingView(QWidget* parent = nullptr);
    ~DrawingView() override;

    // The scene to draw and pick from; its GPU buffers are built once, at the next frame. The
    // selection is cleared.
    void setScene(std::shared_ptr<const DrawingScene> scene);
    const DrawingScene& scene() const { return *m_scene; }

    ViewCamera& camera() { return m_camera; }
    const ViewCamera& camera() const { return m_camera; }
    void zoomExtents();
    void setStandardView(ViewCamera::Standard view);
    // Looks from `eye` at `target` with `up` upward and shows a field of width x height whole, in
    // the view's size once it is laid out (until then the field is fitted again at each resize).
    void showSavedView(const QVector3D& eye, const QVector3D& target, const QVector3D& up,
                       float fieldWidth, float fieldHeight);

    // Indexes into scene().entities, in the order they were selected.
    const std::vector<int>& selection() const { return m_selection; }
    std::vector<AcDbObjectId> selectedIds() const;
    void setSelection(std::vector<int> entities);
    void addToSelection(const std::vector<int>& entities);
    void removeFromSelection(const std::vector<int>& entities);

    void setPickMode(PickMode mode) { m_pickMode = mode; }
    PickMode pickMode() const { return m_pickMode; }

    // The frame as an image (for screenshots; the widget's grab() reads it the same way).
    QImage frameImage() { return grabFramebuffer(); }

  signals:
    void selectionChanged();
    // In kSelect mode, what a click or a rectangle changed: the entities it added to the selection
    // and those it removed (indexes into scene().entities).
    void selectedByMouse(std::vector<int> added, std::vector<int> removed);
    // In kSingleEntity mode: the entity clicked, or -1 for a click on nothing; the point on
    // the view plane through the target, in scene coordinates.
    void entityPicked(int entity, QVector3D point);
    void selectionEnded(bool accepted);
    // The OpenGL context could not draw (shaders refused): the reason.
    void renderingFailed(QString reason);

  protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    enum class Drag
    {
        kNone,
        kRectangle,
        kPan,
        kOrbit,
        kRightClick,
    };

    void finishClick(QPoint at, bool remove);
    void applyMouseSelection(const std::vector<int>& found, bool remove);
    void finishRectangle(QPoint from, QPoint to, bool remove);
    void updateHighlight();
    void releaseGl();
    QVector3D pointOnViewPlane(QPoint pixel) const;

    std::shared_ptr<const DrawingScene> m_scene;
    DrawingRenderer m_renderer;
    ViewCamera m_camera;
    std::vector<int> m_selection;
    PickMode m_pickMode = PickMode::kSelect;
    bool m_uploadPending = true;
    bool m_highlightPending = true;
    Drag m_drag = Drag::kNone;
    QPoint m_pressAt;
    QPoint m_lastAt;
    bool m_moved = false;
    QMetaObject::Connection m_contextGone;
    // Set while the camera moves under the mouse, and for a moment after a wheel turn.
    bool m_navigating = false;
    QTimer* m_settle;
    // The field of the saved view shown last, while no other view replaced it.
    float m_savedFieldWidth = 0.0f;
    float m_savedFieldHeight = 0.0f;
    bool m_fitSavedField = false;
};
