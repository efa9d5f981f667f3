// The scene of a drawing from the tessellating stream: faces arrive through its callbacks, wires
// are added for the curve entities the stream gives no faces of (a line without thickness has no
// surface but is most of what a plan shows).
#include "gui/DrawingSceneBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "facetor/CstStreamAcad.h"
#include "facetor/FacetArc.h"
#include "host/db/AcDb2dPolyline.h"
#include "host/db/AcDb3dPolyline.h"
#include "host/db/AcDbArc.h"
#include "host/db/AcDbBlockReference.h"
#include "host/db/AcDbBlockTableRecord.h"
#include "host/db/AcDbCircle.h"
#include "host/db/AcDbCurrentSpace.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbEntity.h"
#include "host/db/AcDbExtents.h"
#include "host/db/AcDbLayerTable.h"
#include "host/db/AcDbLine.h"
#include "host/db/AcDbPolyline.h"
#include "host/db/acdbOpen.h"
#include "host/ed/acedGetRGB.h"
#include "host/ge/AcGeMatrix3d.h"

namespace
{
// Also the fallback for colour indexes outside 1 to 255 and for layers that cannot be read.
constexpr int kForegroundColor = 7;
// Vertices of a fitted or splined polyline's frame: the curve runs through the others.
constexpr Adesk::UInt16 kSplineFrameVertex = 16;
constexpr double kTwoPi = 6.283185307179586;

// Sets the top byte, so that each vertex is opaque: 0x000000ff becomes 0xff0000ff.
std::uint32_t rgbaOf(int colorIndex)
{
    return static_cast<std::uint32_t>(acedGetRGB(colorIndex)) | 0xff000000u;
}

// The defaults, visible and in the foreground colour, hold for a layer that is not found in the
// table.
struct WireLayerLook
{
    int color = kForegroundColor;
    bool hidden = false;
};

// What a block reference passes on to the entities of its block.
struct WireBlockLevel
{
    // Includes the transforms of the enclosing references, so one multiplication takes a point of
    // a nested block to the world.
    AcGeMatrix3d blockToWorld;
    // Colour and layer are stored already resolved, so nested references hand on the outer values
    // without a search up the stack.
    int color = kForegroundColor;
    std::wstring layer;
};

// Collects both kinds of pieces while the base class walks an entity: stream() adds the wires and
// then calls the base, whose faces arrive in emitShell() and emitMesh(). The stack of block levels
// is not empty only while the contents of a reference are streamed, and tells nested entities from
// top-level ones.
class SceneStream : public CstStreamAcad
{
  public:
    SceneStream(AcDbDatabase& database, DrawingScene& scene)
        : CstStreamAcad(&database), m_db(database), m_scene(scene)
    {
    }

    // One entity of the current space.
    void streamTopLevel(AcDbObjectId id, AcDbEntity* entity)
    {
        DrawingScene::Entity record;
        record.id = id;
        // Pieces are only ever appended, so the sizes before and after streaming bound the
        // entity's range: 12 vertices before and 30 after give firstFace 12 and count 18, six
        // triangles.
        record.firstFace = static_cast<std::uint32_t>(m_scene.triangles.size());
        record.firstWire = static_cast<std::uint32_t>(m_scene.segments.size());
        // A hidden layer drops a top-level entity whole, a block reference with its contents
        // included. stream() tests the layer only for entities inside blocks.
        const WireLayerLook look = layerLook(entity->layer());
        if (!look.hidden)
            stream(entity, 0);
        record.faceVertexCount =
            static_cast<std::uint32_t>(m_scene.triangles.size()) - record.firstFace;
        record.wireVertexCount =
            static_cast<std::uint32_t>(m_scene.segments.size()) - record.firstWire;
        // An entity without vertices would be left with an infinite, inverted box by
        // computeBoxes().
        if (record.faceVertexCount + record.wireVertexCount > 0)
            m_scene.entities.push_back(record);
    }

    bool stream(AcDbEntity* entity, int mode) override
    {
        // No wires are added for these; the base class still gets the call and its result is
        // returned.
        if (entity == nullptr || entity->visibility() == AcDb::kInvisible)
            return CstStreamAcad::stream(entity, mode);
        const std::wstring layer = effectiveLayer(*entity);
        const WireLayerLook look = layerLook(layer);
        if (!m_blocks.empty() && look.hidden)
            return CstStreamAcad::stream(entity, mode);
        const int color = resolveColor(entity->colorIndex(), look.color);
        if (auto* reference = dynamic_cast<AcDbBlockReference*>(entity))
        {
            const AcGeMatrix3d parent = m_blocks.empty() ? xform() : m_blocks.back().blockToWorld;
            // The block's own transform applies first, then the parent's: with a reference at (10,
            // 0, 0) inside one at (100, 0, 0), the block point (1, 0, 0) lands at (111, 0, 0).
            m_blocks.push_back({parent * reference->blockTransform(), color, layer});
            const bool complete = CstStreamAcad::stream(entity, mode);
            // The level must go before the next entity, which would otherwise take over this
            // block's placement, colour and layer.
            m_blocks.pop_back();
            return complete;
        }
        // Wires take the colour resolved here, whereas faces ask the stream for color() when they
        // are emitted.
        addWires(*entity, rgbaOf(color));
        return CstStreamAcad::stream(entity, mode);
    }

  protected:
    void emitShell(Adesk::UInt32 vertexCount, const AcGePoint3d* vertices,
                   Adesk::UInt32 faceListSize, const Adesk::Int32* faceList, const AcGiEdgeData*,
                   const AcGiFaceData*, const AcGiVertexData*, const resbuf*, bool) override
    {
        // The vertices are used as world coordinates; unlike wires they pass through no transform
        // here.
        const std::uint32_t rgba = rgbaOf(color());
        for (Adesk::UInt32 at = 0; at < faceListSize;)
        {
            // The list holds a corner count followed by that many vertex indexes, face after face.
            const Adesk::Int32 corners = faceList[at++];
            // A count of zero or less, or one that runs past the list, ends the shell; triangles
            // added before it stay.
            if (corners <= 0 || at + static_cast<Adesk::UInt32>(corners) > faceListSize)
                break;
            const Adesk::Int32* face = faceList + at;
            at += static_cast<Adesk::UInt32>(corners);
            // A fan around the first corner: the list 4, 0, 1, 2, 3 gives the triangles (0, 1, 2)
            // and (0, 2, 3). Fewer than three corners give none, and an index outside the vertices
            // drops only the triangles that use it.
            for (Adesk::Int32 k = 1; k + 1 < corners; ++k)
                if (inRange(face[0], vertexCount) && inRange(face[k], vertexCount) &&
                    inRange(face[k + 1], vertexCount))
                    addTriangle(vertices[face[0]], vertices[face[k]], vertices[face[k + 1]], rgba);
        }
    }

    void emitMesh(Adesk::UInt32 rows, Adesk::UInt32 columns, const AcGePoint3d* vertices,
                  const AcGiEdgeData*, const AcGiFaceData*, const AcGiVertexData*, bool) override
    {
        const std::uint32_t rgba = rgbaOf(color());
        // Comparing r + 1 with rows avoids rows - 1, which would wrap round for an empty mesh.
        for (Adesk::UInt32 r = 0; r + 1 < rows; ++r)
            for (Adesk::UInt32 c = 0; c + 1 < columns; ++c)
            {
                // Vertices lie row by row: with 4 columns, the cell at r = 1, c = 2 has the
                // corners 6, 7, 10 and 11. Both its triangles share the diagonal from a to e and
                // turn the same way.
                const AcGePoint3d& a = vertices[r * columns + c];
                const AcGePoint3d& b = vertices[r * columns + c + 1];
                const AcGePoint3d& d = vertices[(r + 1) * columns + c];
                const AcGePoint3d& e = vertices[(r + 1) * columns + c + 1];
                addTriangle(a, b, e, rgba);
                addTriangle(a, e, d, rgba);
            }
    }

  private:
    static bool inRange(Adesk::Int32 index, Adesk::UInt32 count)
    {
        return index >= 0 && static_cast<Adesk::UInt32>(index) < count;
    }

    // Subtracts in double precision and narrows afterwards. Near 500000 a float moves in steps of
    // about 0.03, so 500000.123 would lose its decimals, while 0.123 after an origin of 500000
    // keeps them.
    std::array<float, 3> local(const AcGePoint3d& p) const
    {
        return {static_cast<float>(p.x - m_scene.origin[0]),
                static_cast<float>(p.y - m_scene.origin[1]),
                static_cast<float>(p.z - m_scene.origin[2])};
    }

    void addTriangle(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c,
                     std::uint32_t rgba)
    {
        // The order of the corners decides the side: (0, 0, 0), (2, 0, 0), (0, 3, 0) give (0, 0,
        // 6), which scales to (0, 0, 1).
        AcGeVector3d normal = (b - a).crossProduct(c - a);
        const double length = normal.length();
        // A degenerate face has no side to light; it still shows as its edge colour.
        normal = length > 0.0 && std::isfinite(length) ? normal / length : AcGeVector3d::kZAxis;
        const std::array<float, 3> n{static_cast<float>(normal.x), static_cast<float>(normal.y),
                                     static_cast<float>(normal.z)};
        // The corners share one normal, so each triangle is shaded flat.
        for (const AcGePoint3d* p : {&a, &b, &c})
            m_scene.triangles.push_back({local(*p), n, rgba});
    }

    void addSegment(const AcGePoint3d& a, const AcGePoint3d& b, std::uint32_t rgba)
    {
        // Wires start in the coordinates of their entity or block, so they are placed here.
        const AcGeMatrix3d& place = m_blocks.empty() ? xform() : m_blocks.back().blockToWorld;
        const AcGePoint3d from = place * a;
        const AcGePoint3d to = place * b;
        // One NaN or infinite coordinate makes the whole sum non-finite, so a single test covers
        // all six. Both ends are dropped together, which keeps the vertices in pairs for GL_LINES.
        if (!std::isfinite(from.x + from.y + from.z + to.x + to.y + to.z))
            return;
        m_scene.segments.push_back({local(from), rgba});
        m_scene.segments.push_back({local(to), rgba});
    }

    void addPath(const std::vector<AcGePoint3d>& points, bool closed, std::uint32_t rgba)
    {
        for (std::size_t i = 1; i < points.size(); ++i)
            addSegment(points[i - 1], points[i], rgba);
        // With two points the closing segment would only retrace the first.
        if (closed && points.size() > 2)
            addSegment(points.back(), points.front(), rgba);
    }

    // Points of a plane's own coordinates (x, y at `elevation`) in world coordinates.
    static std::vector<AcGePoint3d> planePoints(const std::vector<AcGePoint2d>& points,
                                                double elevation, const AcGeVector3d& normal)
    {
        const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(normal);
        std::vector<AcGePoint3d> placed;
        placed.reserve(points.size());
        for (const AcGePoint2d& p : points)
            placed.push_back(toWorld * AcGePoint3d(p.x, p.y, elevation));
        return placed;
    }

    void addArc(const AcGePoint3d& center, double radius, double start, double sweep,
                const AcGeVector3d& normal, std::uint32_t rgba)
    {
        const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(normal);
        // The angles are measured in the arc's own plane, so the centre is taken there first; its
        // z then serves as the elevation of the points on the way back.
        const AcGePoint3d c = AcGeMatrix3d::worldToPlane(normal) * center;
        std::vector<AcGePoint2d> points;
        for (double angle : arcAngles(start, sweep))
            points.emplace_back(c.x + radius * std::cos(angle), c.y + radius * std::sin(angle));
        std::vector<AcGePoint3d> placed;
        for (const AcGePoint2d& p : points)
            placed.push_back(toWorld * AcGePoint3d(p.x, p.y, c.z));
        // Not closed even for a circle, whose sweep of a full turn has to bring the last point
        // back to the first.
        addPath(placed, false, rgba);
    }

    // Flattens the vertices of either 2D polyline type, straight and arc segments alike;
    // `position` takes the 2D point out of a vertex.
    template <typename Vertex, typename Position>
    std::vector<AcGePoint2d> bulgedPoints(const std::vector<Vertex>& vertices, bool closed,
                                          Position position)
    {
        std::vector<AcGePoint2d> points;
        // Besides having no first point, an empty open polyline would make size() - 1 wrap round.
        if (vertices.empty())
            return points;
        points.push_back(position(vertices.front()));
        // Four vertices give three segments when open and four when closed, the last from vertex 3
        // back to vertex 0 through the modulo. Each segment takes the bulge of its starting
        // vertex.
        const std::size_t segments = closed ? vertices.size() : vertices.size() - 1;
        for (std::size_t i = 0; i < segments; ++i)
            appendBulgeSegment(position(vertices[i]), position(vertices[(i + 1) % vertices.size()]),
                               vertices[i].bulge, points);
        return points;
    }

    // Entities of other types get no wires and show only through their faces.
    void addWires(const AcDbEntity& entity, std::uint32_t rgba)
    {
        if (const auto* line = dynamic_cast<const AcDbLine*>(&entity))
            addSegment(line->data().startPoint, line->data().endPoint, rgba);
        else if (const auto* arc = dynamic_cast<const AcDbArc*>(&entity))
        {
            const AcDbArcData& d = arc->data();
            // fmod keeps the sign, so an arc across the zero angle comes out negative: from 350 to
            // 10 degrees gives -340, and a full turn more makes 20. Equal angles give 0 and so a
            // full circle.
            double sweep = std::fmod(d.endAngle - d.startAngle, kTwoPi);
            if (sweep <= 0.0)
                sweep += kTwoPi;
            addArc(d.center, d.radius, d.startAngle, sweep, d.normal, rgba);
        }
        else if (const auto* circle = dynamic_cast<const AcDbCircle*>(&entity))
            addArc(circle->data().center, circle->data().radius, 0.0, kTwoPi, circle->data().normal,
                   rgba);
        else if (const auto* polyline = dynamic_cast<const AcDbPolyline*>(&entity))
        {
            const AcDbPolylineData& d = polyline->data();
            const auto points =
                bulgedPoints(d.vertices, d.closed, [](const auto& v) { return v.point; });
            // bulgedPoints() has already added the closing segment, which may be an arc, so the
            // path is passed as open.
            addPath(planePoints(points, d.elevation, d.normal), false, rgba);
        }
        else if (const auto* polyline2d = dynamic_cast<const AcDb2dPolyline*>(&entity))
            add2dPolyline(polyline2d->data(), rgba);
        else if (const auto* polyline3d = dynamic_cast<const AcDb3dPolyline*>(&entity))
        {
            std::vector<AcGePoint3d> points;
            for (const auto& vertex : polyline3d->data().vertices)
                if ((vertex.flags & kSplineFrameVertex) == 0)
                    points.push_back(vertex.position);
            // Here the points are in no plane of their own and have no bulges, so addPath() does
            // the closing.
            addPath(points, polyline3d->data().closed, rgba);
        }
    }

    void add2dPolyline(const AcDb2dPolylineData& d, std::uint32_t rgba)
    {
        // Frame vertices are taken out before the segments are formed, so that each remaining
        // vertex joins the next one on the curve.
        std::vector<AcDb2dPolylineData::Vertex> curve;
        for (const auto& vertex : d.vertices)
            if ((vertex.flags & kSplineFrameVertex) == 0)
                curve.push_back(vertex);
        const auto points = bulgedPoints(
            curve, d.closed, [](const auto& v) { return AcGePoint2d(v.position.x, v.position.y); });
        addPath(planePoints(points, d.elevation, d.normal), false, rgba);
    }

    std::wstring effectiveLayer(const AcDbEntity& entity) const
    {
        // Inside a block, layer "0" stands for the layer of the reference that shows the block.
        const std::wstring layer = entity.layer();
        // The stored layer is itself resolved: a reference on "0" inside one on "WALLS" passes on
        // "WALLS".
        if (!m_blocks.empty() && layer == L"0")
            return m_blocks.back().layer;
        return layer;
    }

    int resolveColor(Adesk::UInt16 colorIndex, int layerColor) const
    {
        // The two special values are tested before the range check, which would turn them into the
        // foreground colour if it did not let them through.
        if (colorIndex == AcDb::kColorByLayer)
            return layerColor;
        if (colorIndex == AcDb::kColorByBlock)
            return m_blocks.empty() ? kForegroundColor : m_blocks.back().color;
        return colorIndex >= 1 && colorIndex < 256 ? colorIndex : kForegroundColor;
    }

    // Reads each layer from the database once and answers from the map afterwards, failed look-ups
    // included.
    WireLayerLook layerLook(const std::wstring& name)
    {
        const auto found = m_layerLooks.find(name);
        if (found != m_layerLooks.end())
            return found->second;
        WireLayerLook look;
        AcDbLayerTable* table = nullptr;
        if (m_db.getLayerTable(table, AcDb::kForRead) == Acad::eOk)
        {
            AcDbLayerTableRecord* record = nullptr;
            if (table->getAt(name.c_str(), record, AcDb::kForRead) == Acad::eOk)
            {
                const int color = record->colorIndex();
                // An index outside 1 to 255 falls back to the foreground colour; whether the layer
                // shows is decided by its flags alone.
                look.color = color >= 1 && color <= 255 ? color : kForegroundColor;
                look.hidden = record->isOff() || record->isFrozen();
                record->close();
            }
            table->close();
        }
        m_layerLooks.emplace(name, look);
        return look;
    }

    AcDbDatabase& m_db;
    DrawingScene& m_scene;
    // Innermost reference last; stream() pushes and pops in pairs.
    std::vector<WireBlockLevel> m_blocks;
    std::map<std::wstring, WireLayerLook> m_layerLooks;
};

// The centre of the extents of the space's entities, so that coordinates near it keep their
// precision in single precision.
std::array<double, 3> sceneOrigin(const std::vector<AcDbObjectId>& ids)
{
    AcDbExtents all;
    bool any = false;
    for (AcDbObjectId id : ids)
    {
        AcDbEntity* entity = nullptr;
        // Entities that cannot be opened or have no extents do not count; those on hidden layers
        // do, as no layer is looked at here.
        if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        AcDbExtents extents;
        if (entity->getGeomExtents(extents) == Acad::eOk)
        {
            all.addExt(extents);
            any = true;
        }
        entity->close();
    }
    if (!any)
        return {0.0, 0.0, 0.0};
    const AcGePoint3d low = all.minPoint();
    const AcGePoint3d high = all.maxPoint();
    // Extents from (1000, 2000, 0) to (1200, 2100, 0) give (1100, 2050, 0).
    const std::array<double, 3> centre{(low.x + high.x) / 2, (low.y + high.y) / 2,
                                       (low.z + high.z) / 2};
    // A non-finite origin would spoil every coordinate it is subtracted from, so the world's own
    // origin is used.
    for (double value : centre)
        if (!std::isfinite(value))
            return {0.0, 0.0, 0.0};
    return centre;
}

void computeBoxes(DrawingScene& scene)
{
    for (DrawingScene::Entity& entity : scene.entities)
    {
        // The box starts inside out, so the first finite point sets both corners.
        std::array<float, 3> low{INFINITY, INFINITY, INFINITY};
        std::array<float, 3> high{-INFINITY, -INFINITY, -INFINITY};
        auto extend = [&](const std::array<float, 3>& p)
        {
            for (int axis = 0; axis < 3; ++axis)
            {
                low[axis] = std::min(low[axis], p[axis]);
                high[axis] = std::max(high[axis], p[axis]);
            }
        };
        // Boxes are built from the stored vertices and so are relative to the origin too.
        for (std::uint32_t i = 0; i < entity.faceVertexCount; ++i)
            extend(scene.triangles[entity.firstFace + i].position);
        for (std::uint32_t i = 0; i < entity.wireVertexCount; ++i)
            extend(scene.segments[entity.firstWire + i].position);
        entity.boxMin = low;
        entity.boxMax = high;
    }
}
} // namespace

DrawingScene buildDrawingScene(AcDbDatabase& database)
{
    DrawingScene scene;
    const std::vector<AcDbObjectId> ids = currentSpaceEntities(database);
    // Must be set before streaming, because local() subtracts it from each vertex as it is added.
    scene.origin = sceneOrigin(ids);
    SceneStream stream(database, scene);
    for (AcDbObjectId id : ids)
    {
        AcDbEntity* entity = nullptr;
        if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        stream.streamTopLevel(id, entity);
        entity->close();
    }
    // Waits until all the pieces are in place, since it reads them through the ranges of the
    // entities.
    computeBoxes(scene);
    return scene;
}
