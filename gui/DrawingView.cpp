/*
 * Shows a DrawingScene in an OpenGL widget and turns mouse and key input into camera moves and a
 * selection. Input handlers change the camera, the drag state or the selection and ask for a
 * repaint; paintGL() then brings the GPU buffers and the highlight up to date where their pending
 * flags are set, and draws. A press chooses the kind of drag, moves carry it out, and the release
 * picks entities through DrawingPicker. The selection holds indexes into the current scene, so a
 * new scene empties it.
 */
#include "gui/DrawingView.h"

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "gui/DrawingPicker.h"

namespace
{
// A press that moves less than this is a click, not a drag.
constexpr int kDragThresholdPixels = 4;
// Radians of orbit per pixel of mouse movement.
constexpr float kOrbitPerPixel = 0.008f;
// Zoom per wheel notch (120 eighths of a degree).
constexpr float kZoomPerNotch = 0.8f;

const QColor kWindowOutline(80, 160, 255);
// The fourth value is the opacity, 40 of 255, so the drawing stays visible through the rectangle.
const QColor kWindowFill(80, 160, 255, 40);
const QColor kCrossingOutline(90, 220, 120);
const QColor kCrossingFill(90, 220, 120, 40);
} // namespace

DrawingView::DrawingView(QWidget* parent)
    : QOpenGLWidget(parent), m_scene(std::make_shared<DrawingScene>()), m_settle(new QTimer(this))
{
    // The full scene is drawn again once the mouse has rested this long.
    m_settle->setSingleShot(true);
    m_settle->setInterval(250);
    connect(m_settle, &QTimer::timeout, this,
            [this]
            {
                m_navigating = false;
                update();
            });
    // Lets the view take the keyboard focus by click or tab, which keyPressEvent() depends on.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setMinimumSize(200, 150);
}

DrawingView::~DrawingView()
{
    // The context outlives this part of the widget; its signal must not reach it any more.
    disconnect(m_contextGone);
    releaseGl();
}

// Called both by the destructor and when the context is about to go. The buffers can be freed only
// while their context is current; a view that was never initialised has no context and nothing to
// free.
void DrawingView::releaseGl()
{
    if (context() == nullptr)
        return;
    makeCurrent();
    m_renderer.release();
    doneCurrent();
}

void DrawingView::setScene(std::shared_ptr<const DrawingScene> scene)
{
    // A null scene becomes an empty one, so the other methods can use m_scene without a test.
    m_scene = scene ? std::move(scene) : std::make_shared<DrawingScene>();
    m_selection.clear();
    // The upload waits for paintGL(), where the context is current. The highlight has to follow,
    // because its vertex ranges belong to the scene that was replaced.
    m_uploadPending = true;
    m_highlightPending = true;
    emit selectionChanged();
    update();
}

// `eye` and `target` are in the scene's coordinates, less its origin, like the box zoomExtents()
// gives the same camera. The field is remembered so that resizeGL() can fit it again.
void DrawingView::showSavedView(const QVector3D& eye, const QVector3D& target, const QVector3D& up,
                                float fieldWidth, float fieldHeight)
{
    m_camera.look(eye, target, up, fieldHeight);
    m_savedFieldWidth = fieldWidth;
    m_savedFieldHeight = fieldHeight;
    m_fitSavedField = true;
    m_camera.fitField(fieldWidth, fieldHeight, size());
    update();
}

void DrawingView::resizeGL(int, int)
{
    // A tab is laid out after its drawing opened: the saved view is fitted to the final size.
    if (m_fitSavedField)
        m_camera.fitField(m_savedFieldWidth, m_savedFieldHeight, size());
}

void DrawingView::zoomExtents()
{
    // Without this the next resize would fit the saved field again and undo the zoom.
    m_fitSavedField = false;
    const auto low = m_scene->boxMin();
    const auto high = m_scene->boxMax();
    m_camera.zoomExtents({low[0], low[1], low[2]}, {high[0], high[1], high[2]}, size());
    update();
}

void DrawingView::setStandardView(ViewCamera::Standard view)
{
    // The camera is turned first, so that the extents are fitted as seen from the new direction.
    m_camera.setStandard(view);
    zoomExtents();
}

std::vector<AcDbObjectId> DrawingView::selectedIds() const
{
    std::vector<AcDbObjectId> ids;
    for (int index : m_selection)
        ids.push_back(m_scene->entities[std::size_t(index)].id);
    return ids;
}

// Emits selectionChanged but not selectedByMouse, so a listener can tell a selection set by the
// program from one the user made.
void DrawingView::setSelection(std::vector<int> entities)
{
    m_selection.clear();
    // Drops duplicates and indexes outside the scene: {3, 3, -1} leaves {3}.
    addToSelection(entities);
    if (entities.empty())
    {
        m_highlightPending = true;
        emit selectionChanged();
        update();
    }
}

void DrawingView::addToSelection(const std::vector<int>& entities)
{
    for (int index : entities)
        if (index >= 0 && std::size_t(index) < m_scene->entities.size() &&
            std::find(m_selection.begin(), m_selection.end(), index) == m_selection.end())
            m_selection.push_back(index);
    m_highlightPending = true;
    emit selectionChanged();
    update();
}

void DrawingView::removeFromSelection(const std::vector<int>& entities)
{
    std::erase_if(m_selection, [&](int index)
                  { return std::find(entities.begin(), entities.end(), index) != entities.end(); });
    m_highlightPending = true;
    emit selectionChanged();
    update();
}

void DrawingView::initializeGL()
{
    // A view moved to another window gets a new context: the old one's buffers go with it.
    disconnect(m_contextGone);
    // The connection is kept so that the next initialisation or the destructor can cut it.
    m_contextGone =
        connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] { releaseGl(); });
    QString error;
    if (!m_renderer.initialize(error))
        emit renderingFailed(error);
    // The buffers of a new context are empty, so the scene is uploaded again even though it did
    // not change.
    m_uploadPending = true;
    m_highlightPending = true;
}

void DrawingView::paintGL()
{
    // The upload comes before the highlight, whose ranges refer to the vertices of the uploaded
    // scene.
    if (m_uploadPending)
    {
        m_renderer.upload(*m_scene);
        m_uploadPending = false;
    }
    if (m_highlightPending)
    {
        m_renderer.setSelection(m_selection, *m_scene);
        m_highlightPending = false;
    }
    // The frame buffer is measured in device pixels, while mouse positions and size() are in
    // logical ones: a view of 800 by 600 at a ratio of 1.5 is drawn at 1200 by 900.
    const qreal ratio = devicePixelRatioF();
    m_renderer.draw(m_camera, QSize(int(width() * ratio), int(height() * ratio)), m_navigating);
    if (m_drag != Drag::kRectangle)
        return;
    QPainter painter(this);
    // Must agree with finishRectangle(), so that the colour shown during the drag tells which kind
    // of selection the release will make.
    const bool crossing = m_lastAt.x() < m_pressAt.x();
    QPen pen(crossing ? kCrossingOutline : kWindowOutline);
    pen.setStyle(crossing ? Qt::DashLine : Qt::SolidLine);
    painter.setPen(pen);
    painter.setBrush(crossing ? kCrossingFill : kWindowFill);
    painter.drawRect(QRect(m_pressAt, m_lastAt).normalized());
}

// Maps a pixel to the plane through the camera's target that faces the viewer. With a field 100
// high on a view of 500 pixels, a pixel is 0.2 units; a point 50 pixels right of the centre and 25
// below it lies 10 along right() and 5 against `up`. The result is relative to the scene's origin.
QVector3D DrawingView::pointOnViewPlane(QPoint pixel) const
{
    const float perPixel = m_camera.fieldHeight / float(std::max(1, height()));
    const QPointF fromCentre = QPointF(pixel) - QPointF(width() / 2.0, height() / 2.0);
    return m_camera.target + m_camera.right() * float(fromCentre.x()) * perPixel -
           m_camera.up * float(fromCentre.y()) * perPixel;
}

void DrawingView::mousePressEvent(QMouseEvent* event)
{
    m_pressAt = m_lastAt = event->position().toPoint();
    m_moved = false;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (event->button() == Qt::LeftButton)
        m_drag = Drag::kRectangle;
    else if (event->button() == Qt::MiddleButton)
        m_drag = shift ? Drag::kOrbit : Drag::kPan;
    else if (event->button() == Qt::RightButton)
        m_drag = Drag::kRightClick;
    event->accept();
}

void DrawingView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Once set, this stays set until the next press, so a drag that returns to its start is still
    // a drag. The distance is the sum of both axes: 3 pixels across and 1 down reach the
    // threshold.
    if ((at - m_pressAt).manhattanLength() >= kDragThresholdPixels)
        m_moved = true;
    const QPoint step = at - m_lastAt;
    m_lastAt = at;
    // A right press is undecided until it moves far enough. It then becomes an orbit, and this
    // same step already turns the camera.
    if (m_drag == Drag::kRightClick && m_moved)
        m_drag = Drag::kOrbit;
    if (m_drag == Drag::kPan)
        m_camera.pan(step, size());
    else if (m_drag == Drag::kOrbit)
        m_camera.orbit(-float(step.x()) * kOrbitPerPixel, -float(step.y()) * kOrbitPerPixel);
    if (m_drag == Drag::kPan || m_drag == Drag::kOrbit)
    {
        m_navigating = true;
        m_fitSavedField = false; // the user's view from now on
    }
    if (m_drag != Drag::kNone)
        update();
}

void DrawingView::mouseReleaseEvent(QMouseEvent* event)
{
    // The drag is cleared before any signal goes out, so listeners and the repaint no longer see
    // it as running.
    const Drag drag = m_drag;
    m_drag = Drag::kNone;
    // The thinned scene stays until the timer runs out, which also covers a new drag started
    // shortly afterwards.
    if (m_navigating)
        m_settle->start();
    const QPoint at = event->position().toPoint();
    const bool remove = event->modifiers() & Qt::ShiftModifier;
    if (drag == Drag::kRectangle)
    {
        // In single-entity mode even a long drag counts as a click, at the point of release.
        if (m_moved && m_pickMode == PickMode::kSelect)
            finishRectangle(m_pressAt, at, remove);
        else
            finishClick(at, remove);
    }
    else if (drag == Drag::kRightClick)
        emit selectionEnded(true);
    update();
}

void DrawingView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends this event in place of the second press, so other buttons pass it on as a press;
    // otherwise every second click of a quick series would be lost.
    if (event->button() == Qt::MiddleButton)
        zoomExtents();
    else
        mousePressEvent(event);
}

void DrawingView::wheelEvent(QWheelEvent* event)
{
    // One notch forward gives a factor of 0.8, two give 0.64 and one back gives 1.25. Fine wheels
    // that report parts of a notch zoom in proportion.
    const float notches = float(event->angleDelta().y()) / 120.0f;
    if (notches != 0.0f)
        m_camera.zoom(std::pow(kZoomPerNotch, notches), event->position(), size());
    m_navigating = true;
    m_fitSavedField = false;
    // Each wheel event restarts the timer, so the full scene returns only after the wheel has
    // rested.
    m_settle->start();
    update();
    event->accept();
}

void DrawingView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key())
    {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit selectionEnded(true);
        return;
    case Qt::Key_Escape:
        // Escape during a rectangle cancels just the rectangle and keeps the selection; the
        // release that follows finds no drag and picks nothing.
        if (m_drag == Drag::kRectangle)
            m_drag = Drag::kNone;
        else
            setSelection({});
        emit selectionEnded(false);
        update();
        return;
    default:
        QOpenGLWidget::keyPressEvent(event);
    }
}

void DrawingView::finishClick(QPoint at, bool remove)
{
    const DrawingPicker picker(*m_scene, m_camera, size());
    const int picked = picker.pickAt(at);
    // This mode reports a click on empty space too, with -1 and the point. In the selecting mode
    // such a click leaves the selection as it is.
    if (m_pickMode == PickMode::kSingleEntity)
    {
        emit entityPicked(picked, pointOnViewPlane(at));
        return;
    }
    if (picked >= 0)
        applyMouseSelection({picked}, remove);
}

void DrawingView::applyMouseSelection(const std::vector<int>& found, bool remove)
{
    std::vector<int> changed;
    for (int index : found)
    {
        const bool selected =
            std::find(m_selection.begin(), m_selection.end(), index) != m_selection.end();
        // Keeps only the entities whose state will really change. With {2, 5} selected and {5, 7}
        // found, adding changes {7} and removing changes {5}.
        if (selected == remove)
            changed.push_back(index);
    }
    if (changed.empty())
        return;
    if (remove)
        removeFromSelection(changed);
    else
        addToSelection(changed);
    // Sent after the selection was updated, so a listener that asks for selectedIds() gets the new
    // state.
    if (remove)
        emit selectedByMouse({}, changed);
    else
        emit selectedByMouse(changed, {});
}

void DrawingView::finishRectangle(QPoint from, QPoint to, bool remove)
{
    const DrawingPicker picker(*m_scene, m_camera, size());
    // Normalising loses the direction of the drag, so the choice below compares the original
    // points. A drag with no sideways movement counts as a window.
    const QRectF rect = QRectF(from, to).normalized();
    applyMouseSelection(
        to.x() >= from.x() ? picker.windowSelect(rect) : picker.crossingSelect(rect), remove);
}
