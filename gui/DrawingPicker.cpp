/*
 * Finds entities of a drawing scene by where they appear on screen. Points are projected to pixels
 * by the camera, and tests run in two stages: an entity's projected box rules out distant ones
 * cheaply, then pickAt and crossingSelect look at its triangles and wire segments. windowSelect
 * needs the boxes alone. Results are indexes into the scene's entity list, so they hold only for
 * that scene.
 */
#include "gui/DrawingPicker.h"

#include <QLineF>
#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
QVector3D vec(const std::array<float, 3>& p)
{
    return {p[0], p[1], p[2]};
}

// Twice the signed area of the triangle a, b, c. The sign tells on which side of the line a-b the
// point c lies; zero means on the line.
double cross(QPointF a, QPointF b, QPointF c)
{
    return (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
}

// The point is inside when it is on the same side of the three edges, whichever way the triangle
// winds, and a point on an edge counts. For (0,0), (4,0), (0,4) the point (1,1) gives 4, 8, 4 and
// is inside; (5,1) gives 4, -8 for the first two and is outside.
bool insideTriangle(QPointF p, QPointF a, QPointF b, QPointF c)
{
    const double d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    // The position of the nearest point along the segment, 0 at a and 1 at b. A segment seen
    // end-on has no length, and 0 then measures the distance to a without dividing by zero. The
    // clamp keeps to the ends: from (13,4) to the segment (0,0)-(10,0), 1.3 becomes 1 and the
    // distance is 5.
    double t = length2 > 0 ? QPointF::dotProduct(p - a, ab) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF nearest = a + ab * t;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

bool insideRect(QPointF p, const QRectF& rect)
{
    return rect.left() <= p.x() && p.x() <= rect.right() && rect.top() <= p.y() &&
           p.y() <= rect.bottom();
}

bool segmentTouchesRect(QPointF a, QPointF b, const QRectF& rect)
{
    // Needed besides the edge tests, since a segment wholly inside crosses no edge.
    if (insideRect(a, rect) || insideRect(b, rect))
        return true;
    const QLineF segment(a, b);
    const QLineF edges[] = {{rect.topLeft(), rect.topRight()},
                            {rect.topRight(), rect.bottomRight()},
                            {rect.bottomRight(), rect.bottomLeft()},
                            {rect.bottomLeft(), rect.topLeft()}};
    for (const QLineF& edge : edges)
        if (segment.intersects(edge, nullptr) == QLineF::BoundedIntersection)
            return true;
    return false;
}

bool triangleTouchesRect(QPointF a, QPointF b, QPointF c, const QRectF& rect)
{
    if (segmentTouchesRect(a, b, rect) || segmentTouchesRect(b, c, rect) ||
        segmentTouchesRect(c, a, rect))
        return true;
    // The rectangle may lie wholly inside the triangle.
    return insideTriangle(rect.center(), a, b, c);
}
// Boxes of flat or straight entities have no width or height; Qt's rectangle tests treat such
// boxes as empty, these do not.
bool overlaps(const QRectF& a, const QRectF& b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() &&
           b.top() <= a.bottom();
}

bool encloses(const QRectF& outer, const QRectF& inner)
{
    return outer.left() <= inner.left() && inner.right() <= outer.right() &&
           outer.top() <= inner.top() && inner.bottom() <= outer.bottom();
}
} // namespace

// The upright pixel rectangle around the entity's projected 3D box. It can be larger than the
// entity looks, so overlapping it does not prove a hit.
QRectF DrawingPicker::screenBox(const DrawingScene::Entity& entity) const
{
    // Starting from opposite infinities lets the first corner set all four sides.
    double left = std::numeric_limits<double>::infinity(), top = left;
    double right = -left, bottom = -left;
    for (int corner = 0; corner < 8; ++corner)
    {
        // The three bits of the number choose minimum or maximum per axis: corner 5, binary 101,
        // takes maximum x, minimum y and maximum z.
        const QVector3D p((corner & 1) ? entity.boxMax[0] : entity.boxMin[0],
                          (corner & 2) ? entity.boxMax[1] : entity.boxMin[1],
                          (corner & 4) ? entity.boxMax[2] : entity.boxMin[2]);
        const QPointF pixel = m_camera.toPixel(p, m_viewport);
        left = std::min(left, pixel.x());
        right = std::max(right, pixel.x());
        top = std::min(top, pixel.y());
        bottom = std::max(bottom, pixel.y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// Tells whether the entity lies under the pixel and how near the viewer it is. Depth is measured
// from the camera's target towards the viewer, so larger is nearer, and the largest among the hit
// pieces is returned. It is taken at the middle of a hit triangle or segment, not at the pixel
// itself. Without a hit it stays at minus infinity.
bool DrawingPicker::depthUnder(const DrawingScene::Entity& entity, QPointF pixel,
                               float& depth) const
{
    bool hit = false;
    depth = -std::numeric_limits<float>::infinity();
    auto consider = [&](const QVector3D& point)
    {
        depth = std::max(depth, QVector3D::dotProduct(point - m_camera.target, m_camera.toViewer));
        hit = true;
    };
    // Three vertices make a triangle; an incomplete group at the end is skipped, so 7 vertices
    // give two triangles.
    for (std::uint32_t i = 0; i + 2 < entity.faceVertexCount; i += 3)
    {
        const QVector3D a = vec(m_scene.triangles[entity.firstFace + i].position);
        const QVector3D b = vec(m_scene.triangles[entity.firstFace + i + 1].position);
        const QVector3D c = vec(m_scene.triangles[entity.firstFace + i + 2].position);
        if (insideTriangle(pixel, m_camera.toPixel(a, m_viewport), m_camera.toPixel(b, m_viewport),
                           m_camera.toPixel(c, m_viewport)))
            consider((a + b + c) / 3);
    }
    // A wire has no area to hit, so it counts within the pick radius, whereas a face must contain
    // the pixel.
    for (std::uint32_t i = 0; i + 1 < entity.wireVertexCount; i += 2)
    {
        const QVector3D a = vec(m_scene.segments[entity.firstWire + i].position);
        const QVector3D b = vec(m_scene.segments[entity.firstWire + i + 1].position);
        if (distanceToSegment(pixel, m_camera.toPixel(a, m_viewport),
                              m_camera.toPixel(b, m_viewport)) <= kPickRadiusPixels)
            consider((a + b) / 2);
    }
    return hit;
}

int DrawingPicker::pickAt(QPointF pixel) const
{
    // A square reaching the pick radius to each side of the pixel. It covers whatever depthUnder
    // accepts, so skipping boxes outside it loses no hit.
    const QRectF reach(pixel - QPointF(kPickRadiusPixels, kPickRadiusPixels),
                       pixel + QPointF(kPickRadiusPixels, kPickRadiusPixels));
    int best = -1;
    float bestDepth = -std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < m_scene.entities.size(); ++i)
    {
        const DrawingScene::Entity& entity = m_scene.entities[i];
        if (!overlaps(screenBox(entity), reach))
            continue;
        float depth = 0;
        // The strict comparison leaves the earlier entity in place when two are equally near.
        if (depthUnder(entity, pixel, depth) && (best < 0 || depth > bestDepth))
        {
            best = static_cast<int>(i);
            bestDepth = depth;
        }
    }
    return best;
}

// The rectangle must be normalised: with left beyond right or top beyond bottom it encloses no box
// and nothing is selected.
std::vector<int> DrawingPicker::windowSelect(const QRectF& rect) const
{
    std::vector<int> inside;
    for (std::size_t i = 0; i < m_scene.entities.size(); ++i)
    {
        // The box's corners enclose the entity's points, so a box inside means the entity is.
        if (encloses(rect, screenBox(m_scene.entities[i])))
            inside.push_back(static_cast<int>(i));
    }
    return inside;
}

// Tests the projected pieces themselves, faces first and then wires, and stops at the first that
// meets the rectangle.
bool DrawingPicker::touches(const DrawingScene::Entity& entity, const QRectF& rect) const
{
    auto pixelOf = [&](const std::array<float, 3>& p)
    { return m_camera.toPixel(vec(p), m_viewport); };
    for (std::uint32_t i = 0; i + 2 < entity.faceVertexCount; i += 3)
        if (triangleTouchesRect(pixelOf(m_scene.triangles[entity.firstFace + i].position),
                                pixelOf(m_scene.triangles[entity.firstFace + i + 1].position),
                                pixelOf(m_scene.triangles[entity.firstFace + i + 2].position),
                                rect))
            return true;
    for (std::uint32_t i = 0; i + 1 < entity.wireVertexCount; i += 2)
        if (segmentTouchesRect(pixelOf(m_scene.segments[entity.firstWire + i].position),
                               pixelOf(m_scene.segments[entity.firstWire + i + 1].position), rect))
            return true;
    return false;
}

std::vector<int> DrawingPicker::crossingSelect(const QRectF& rect) const
{
    std::vector<int> touched;
    for (std::size_t i = 0; i < m_scene.entities.size(); ++i)
    {
        const DrawingScene::Entity& entity = m_scene.entities[i];
        const QRectF box = screenBox(entity);
        if (!overlaps(box, rect))
            continue;
        // A box wholly inside settles it without looking at the pieces. A box that merely overlaps
        // does not: a diagonal line's box may reach into the rectangle while the line passes it
        // by, so touches() decides.
        if (encloses(rect, box) || touches(entity, rect))
            touched.push_back(static_cast<int>(i));
    }
    return touched;
}
