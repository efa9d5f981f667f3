/*
 * Keeps one small Coin graph, made of a camera, a light and the current scene's root, and draws it
 * whenever Qt paints. setScene swaps the third child and measures a centre and radius, which
 * framing, dragging, zooming and clipping then work from. Navigation only changes camera fields
 * and asks for an update; paintGL derives the clipping planes and the light's direction from them
 * just before drawing.
 */
#include "gui/VrmlView.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <QMouseEvent>
#include <QOpenGLFunctions>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace
{
constexpr float kTurnPerPixel = 0.008f;
constexpr float kZoomPerNotch = 0.85f;
constexpr float kDefaultHeightAngle = 0.785398f;
} // namespace

VrmlView::VrmlView(QWidget* parent) : QOpenGLWidget(parent)
{
    SoDB::init();
    m_root = new SoSeparator;
    m_root->ref();
    m_camera = new SoPerspectiveCamera;
    m_headlight = new SoDirectionalLight;
    // Coin traverses children in order, so the camera and light must come before the scene they
    // apply to. setScene relies on them being children 0 and 1.
    m_root->addChild(m_camera);
    m_root->addChild(m_headlight);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 150);
}

VrmlView::~VrmlView()
{
    m_root->unref();
}

void VrmlView::setScene(std::shared_ptr<const VrmlScene> scene)
{
    // The old scene may be destroyed here, but its nodes stay valid until removed below, as m_root
    // holds its own reference on them.
    m_scene = std::move(scene);
    while (m_root->getNumChildren() > 2)
        m_root->removeChild(2);
    if (m_scene && m_scene->root())
        m_root->addChild(m_scene->root());
    const SbBox3f box = m_scene ? m_scene->boundingBox() : SbBox3f();
    if (!box.isEmpty())
    {
        m_centre = box.getCenter();
        float dx = 0, dy = 0, dz = 0;
        box.getSize(dx, dy, dz);
        // Half the box's diagonal, the radius of a sphere around it: a 2 x 2 x 1 box gives 1.5.
        // The lower limit keeps distances and clipping planes usable for a single point.
        m_radius = std::max(0.5f * std::sqrt(dx * dx + dy * dy + dz * dz), 1e-3f);
    }
    if (m_scene && !m_scene->viewpoints().empty())
        goToViewpoint(0);
    else
    {
        // Sets the direction, looking down -z; viewAll then keeps that direction and replaces the
        // position.
        placeCamera(m_centre + SbVec3f(0, 0, 1), SbRotation::identity(), kDefaultHeightAngle);
        viewAll();
    }
}

void VrmlView::goToViewpoint(int index)
{
    if (!m_scene || index < 0 || std::size_t(index) >= m_scene->viewpoints().size())
        return;
    const VrmlScene::Viewpoint& viewpoint = m_scene->viewpoints()[std::size_t(index)];
    placeCamera(viewpoint.position, viewpoint.orientation, viewpoint.fieldOfViewRadians);
    update();
}

void VrmlView::viewAll()
{
    SbVec3f direction;
    m_camera->orientation.getValue().multVec(SbVec3f(0, 0, -1), direction);
    // A sphere of radius r just fits the view angle a at distance r / sin(a / 2), and 5% is added
    // as a margin. Radius 1 at the default angle gives about 2.74.
    const float distance = m_radius / std::sin(m_camera->heightAngle.getValue() / 2) * 1.05f;
    m_camera->position = m_centre - direction * distance;
    m_camera->focalDistance = distance;
    update();
}

SbVec3f VrmlView::cameraPosition() const
{
    return m_camera->position.getValue();
}

SbRotation VrmlView::cameraOrientation() const
{
    return m_camera->orientation.getValue();
}

void VrmlView::placeCamera(const SbVec3f& position, const SbRotation& orientation,
                           float heightAngle)
{
    m_camera->position = position;
    m_camera->orientation = orientation;
    // Angles of zero or less, or close to a half turn and beyond, give no usable perspective and
    // are replaced by the default of 45 degrees.
    m_camera->heightAngle =
        heightAngle > 0.0f && heightAngle < 3.1f ? heightAngle : kDefaultHeightAngle;
    m_camera->focalDistance = std::max((m_centre - position).length(), 1e-3f);
}

void VrmlView::fitClippingPlanes()
{
    const float distance = (m_centre - m_camera->position.getValue()).length();
    const float farDistance = distance + m_radius * 1.1f;
    // The planes enclose the sphere with a 10% margin: distance 10 and radius 2 give 7.8 and 12.2.
    // With the camera inside the sphere the difference can turn negative, so near stays at least a
    // ten-thousandth of far.
    m_camera->nearDistance = std::max(distance - m_radius * 1.1f, farDistance * 1e-4f);
    m_camera->farDistance = farDistance;
}

void VrmlView::initializeGL()
{
    // Coin keeps its GL caches per context id. Qt calls this again for a new context, and a new id
    // stops Coin from using the old one's objects.
    m_cacheContext = SoGLCacheContextElement::getUniqueCacheContext();
}

void VrmlView::paintGL()
{
    QOpenGLFunctions* gl = context()->functions();
    gl->glClearColor(0.2f, 0.22f, 0.26f, 1.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl->glEnable(GL_DEPTH_TEST);
    fitClippingPlanes();
    SbVec3f direction;
    m_camera->orientation.getValue().multVec(SbVec3f(0, 0, -1), direction);
    m_headlight->direction = direction;
    const qreal ratio = devicePixelRatioF();
    // Coin needs device pixels: a 400 x 300 widget at ratio 2 draws into 800 x 600.
    const SbViewportRegion region(short(width() * ratio), short(height() * ratio));
    SoGLRenderAction render(region);
    render.setCacheContext(m_cacheContext);
    render.setTransparencyType(SoGLRenderAction::SORTED_OBJECT_BLEND);
    render.apply(m_root);
}

void VrmlView::mousePressEvent(QMouseEvent* event)
{
    m_lastAt = event->position().toPoint();
    event->accept();
}

void VrmlView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const QPoint step = at - m_lastAt;
    m_lastAt = at;
    const SbRotation orientation = m_camera->orientation.getValue();
    SbVec3f right, up, direction;
    orientation.multVec(SbVec3f(1, 0, 0), right);
    orientation.multVec(SbVec3f(0, 1, 0), up);
    orientation.multVec(SbVec3f(0, 0, -1), direction);
    const bool pan =
        (event->buttons() & Qt::MiddleButton) ||
        ((event->buttons() & Qt::LeftButton) && (event->modifiers() & Qt::ShiftModifier));
    if (pan)
    {
        const float distance = (m_centre - m_camera->position.getValue()).length();
        // The height seen at the centre's distance, divided by the widget's height, so the centre
        // stays under the mouse. Distance 10 at 45 degrees over 400 pixels gives about 0.0207
        // units per pixel.
        const float perPixel = 2 * distance * std::tan(m_camera->heightAngle.getValue() / 2) /
                               float(std::max(1, height()));
        const SbVec3f shift =
            right * (-float(step.x()) * perPixel) + up * (float(step.y()) * perPixel);
        m_camera->position = m_camera->position.getValue() + shift;
        // The centre moves along with the camera, so later turns and zooms work about the new
        // middle of the view.
        m_centre += shift;
    }
    else if (event->buttons() & Qt::LeftButton)
    {
        // The camera turns about the centre: the scene seems to follow the mouse.
        const SbRotation turn = SbRotation(up, -float(step.x()) * kTurnPerPixel) *
                                SbRotation(right, -float(step.y()) * kTurnPerPixel);
        SbVec3f offset = m_camera->position.getValue() - m_centre;
        turn.multVec(offset, offset);
        m_camera->position = m_centre + offset;
        // The same turn goes to the offset and the orientation, which keeps the distance and the
        // centre's place in the view. Coin applies the left factor first, so the turn is in world
        // space. A drag of 100 pixels turns 0.8 radians.
        m_camera->orientation = orientation * turn;
    }
    else
        return;
    update();
}

void VrmlView::wheelEvent(QWheelEvent* event)
{
    const float notches = float(event->angleDelta().y()) / 120.0f;
    const SbVec3f offset = m_camera->position.getValue() - m_centre;
    // One wheel notch is 120 units. Each notch scales the distance by 0.85, so three forward leave
    // about 61% and one back gives about 118%; the camera nears the centre without passing it.
    m_camera->position = m_centre + offset * std::pow(kZoomPerNotch, notches);
    update();
    event->accept();
}
