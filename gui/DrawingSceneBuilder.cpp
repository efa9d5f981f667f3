// The scene of a drawing from the tessellating stream: faces arrive through its callbacks, and so
// do the wires of curves (a line without thickness has no surface but is most of what a plan
// shows), drawn whatever the settings say. The filled areas of wide polylines and solid hatches
// are faces when the setting exportFills is on, and a text the outline of the box it takes
// (its height by the usual width of its letters) when exportText is on, as the export writes
// them.
#include "gui/DrawingSceneBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "facetor/CstStreamAcad.h"
#include "host/db/AcDbBlockReference.h"
#include "host/db/AcDbBlockTableRecord.h"
#include "host/db/AcDbCurrentSpace.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbEntity.h"
#include "host/db/AcDbExtents.h"
#include "host/db/AcDbLayerTable.h"
#include "host/db/acdbOpen.h"
#include "host/ed/acedGetRGB.h"
#include "host/ge/AcGeMatrix3d.h"
#include "host/rx/AcRxDictionary.h"
#include "prefs/LumoraPreferences.h"

namespace
{
// Index 7 is used wherever no usable colour index is found: a layer that cannot be opened, a layer
// or entity colour outside 1 to 255, or a by-block colour outside any block.
constexpr int kForegroundColor = 7;

// Setting the top byte makes the colour opaque and completes the 0xAABBGGRR layout of the
// vertices: a host value of 0x000000ff (red) becomes 0xff0000ff.
std::uint32_t rgbaOf(int colorIndex)
{
    return static_cast<std::uint32_t>(acedGetRGB(colorIndex)) | 0xff000000u;
}

// The defaults are what a layer gets when its record cannot be opened: shown, in the foreground
// colour.
struct WireLayerLook
{
    int color = kForegroundColor;
    bool hidden = false;
};

// What a block reference passes on to the entities of its block.
struct WireBlockLevel
{
    AcGeMatrix3d blockToWorld;
    // Already resolved against the levels above, so a by-block entity needs to look at the
    // innermost level only.
    int color = kForegroundColor;
    // The effective layer, not the reference's own: a reference on "0" inside another block
    // carries the outer reference's layer further down.
    std::wstring layer;
};

// What the export would write of a drawing's 2D content besides its wires: the settings of the
// module's settings service, when it is there.
CstStreamAcad::FlatContent contentInForce()
{
    CstStreamAcad::FlatContent content;
    // Wires are asked for even without the settings service, since the view needs them; the
    // export's settings decide only on fills and text below.
    content.wires = true;
    AcRxDictionary* services = acrxServiceDictionary();
    // The language's cast: the service object comes from the module, whose class descriptor this
    // library need not share.
    const auto* settings =
        services != nullptr
            ? dynamic_cast<const LumoraPreferences*>(services->at(L"LumoraPreferences"))
            : nullptr;
    // Without the service, fills and text keep the defaults of FlatContent.
    if (settings != nullptr)
    {
        content.fills = settings->exportFills();
        content.text = settings->exportText();
    }
    return content;
}

// The usual advance of a letter, in text heights: enough to show where a text stands and how
// far it reaches.
constexpr double kLetterWidth = 0.7;

// Appends what the base stream emits to the scene, in the order it arrives. The scene's origin
// must be set before the first entity is streamed, because local() subtracts it as the vertices
// are stored; a later change would leave the stored vertices shifted against the new ones.
class SceneStream : public CstStreamAcad
{
  public:
    SceneStream(AcDbDatabase& database, DrawingScene& scene)
        : CstStreamAcad(&database), m_db(database), m_scene(scene)
    {
        // The settings are read once here, so a change to them shows in the next scene built, not
        // in this one.
        setFlatContent(contentInForce());
    }

    // One entity of the current space.
    void streamTopLevel(AcDbObjectId id, AcDbEntity* entity)
    {
        // The entity's pieces are found by comparing the vector sizes before and after streaming.
        // If `triangles` holds 12 vertices before and 18 after, firstFace is 12 and
        // faceVertexCount is 6, which is two triangles. This works because entities are streamed
        // one at a time and vertices are only ever appended.
        DrawingScene::Entity record;
        record.id = id;
        record.firstFace = static_cast<std::uint32_t>(m_scene.triangles.size());
        record.firstWire = static_cast<std::uint32_t>(m_scene.segments.size());
        const WireLayerLook look = layerLook(entity->layer());
        if (!look.hidden)
            stream(entity, 0);
        record.faceVertexCount =
            static_cast<std::uint32_t>(m_scene.triangles.size()) - record.firstFace;
        record.wireVertexCount =
            static_cast<std::uint32_t>(m_scene.segments.size()) - record.firstWire;
        // An entity without pieces gets no record, so an index into `entities` is not a position
        // in the current space. computeBoxes() also relies on each record having at least one
        // vertex.
        if (record.faceVertexCount + record.wireVertexCount > 0)
            m_scene.entities.push_back(record);
    }

    // Keeps the stack of block levels around the base class's streaming, so that entities met
    // while a reference is being streamed can take their layer and by-block colour from it.
    bool stream(AcDbEntity* entity, int mode) override
    {
        // The null test must come first, since the calls after it dereference the entity.
        if (entity == nullptr || entity->visibility() == AcDb::kInvisible)
            return CstStreamAcad::stream(entity, mode);
        const std::wstring layer = effectiveLayer(*entity);
        const WireLayerLook look = layerLook(layer);
        // Only entities inside a block are tested here; streamTopLevel() has already tested the
        // layer of a top-level one.
        if (!m_blocks.empty() && look.hidden)
            return CstStreamAcad::stream(entity, mode);
        const int color = resolveColor(entity->colorIndex(), look.color);
        if (auto* reference = dynamic_cast<AcDbBlockReference*>(entity))
        {
            const AcGeMatrix3d parent = m_blocks.empty() ? xform() : m_blocks.back().blockToWorld;
            // Pushed before the base call, so that whatever is streamed during it sees this level
            // as the innermost. For a reference on layer "A" in colour 1, a by-block entity on
            // layer "0" in its block resolves to layer "A" and colour 1.
            m_blocks.push_back({parent * reference->blockTransform(), color, layer});
            const bool complete = CstStreamAcad::stream(entity, mode);
            // The result is held until the level is popped. A level left on the stack would pass
            // its layer and colour to the entities streamed next and make them count as block
            // contents.
            m_blocks.pop_back();
            return complete;
        }
        return CstStreamAcad::stream(entity, mode);
    }

  protected:
    // The face list is a run of corner counts, each followed by that many vertex indexes. Each
    // face is cut into a fan around its first corner: the list 4, 0, 1, 2, 3 gives the triangles
    // 0-1-2 and 0-2-3. A face of fewer than three corners adds nothing.
    void emitShell(Adesk::UInt32 vertexCount, const AcGePoint3d* vertices,
                   Adesk::UInt32 faceListSize, const Adesk::Int32* faceList, const AcGiEdgeData*,
                   const AcGiFaceData*, const AcGiVertexData*, const resbuf*, bool) override
    {
        const std::uint32_t rgba = rgbaOf(color());
        for (Adesk::UInt32 at = 0; at < faceListSize;)
        {
            const Adesk::Int32 corners = faceList[at++];
            // A count that is not positive, or that reaches past the end of the list, ends the
            // shell, because the start of the next face is then unknown. Triangles already added
            // stay.
            if (corners <= 0 || at + static_cast<Adesk::UInt32>(corners) > faceListSize)
                break;
            const Adesk::Int32* face = faceList + at;
            at += static_cast<Adesk::UInt32>(corners);
            // An index outside the vertices drops only the triangles that use it; the rest of the
            // fan is kept.
            for (Adesk::Int32 k = 1; k + 1 < corners; ++k)
                if (inRange(face[0], vertexCount) && inRange(face[k], vertexCount) &&
                    inRange(face[k + 1], vertexCount))
                    addTriangle(vertices[face[0]], vertices[face[k]], vertices[face[k + 1]], rgba);
        }
    }

    // The vertices form a grid stored row by row. Each cell is split along the diagonal from a to
    // e, so 3 rows of 4 vertices give 6 cells and 12 triangles.
    void emitMesh(Adesk::UInt32 rows, Adesk::UInt32 columns, const AcGePoint3d* vertices,
                  const AcGiEdgeData*, const AcGiFaceData*, const AcGiVertexData*, bool) override
    {
        const std::uint32_t rgba = rgbaOf(color());
        // Written as r + 1 < rows because the counts are unsigned: rows - 1 would wrap round to a
        // huge number for an empty mesh.
        for (Adesk::UInt32 r = 0; r + 1 < rows; ++r)
            for (Adesk::UInt32 c = 0; c + 1 < columns; ++c)
            {
                const AcGePoint3d& a = vertices[r * columns + c];
                const AcGePoint3d& b = vertices[r * columns + c + 1];
                const AcGePoint3d& d = vertices[(r + 1) * columns + c];
                const AcGePoint3d& e = vertices[(r + 1) * columns + c + 1];
                addTriangle(a, b, e, rgba);
                addTriangle(a, e, d, rgba);
            }
    }

    // Inner points are stored twice, since the scene wants two vertices per segment: 4 points give
    // 3 segments and 6 vertices. A single point or none adds nothing.
    void emitPolyline(Adesk::UInt32 count, const AcGePoint3d* points) override
    {
        const std::uint32_t rgba = rgbaOf(color());
        for (Adesk::UInt32 i = 1; i < count; ++i)
        {
            m_scene.segments.push_back({local(points[i - 1]), rgba});
            m_scene.segments.push_back({local(points[i]), rgba});
        }
    }

    void emitText(const CFacetText& text) override
    {
        // Counting starts at one line, so text without a line break still has a depth of one
        // height. As an example, "AB" over "CDE" at height 2 with line spacing 1.5 gives 2 lines
        // with a longest of 3, a width of 0.7 * 2 * 3 = 4.2 and a depth of 2 * (1 + 1.5) = 5.
        std::size_t lines = 1, longest = 0, length = 0;
        for (const wchar_t c : text.text)
        {
            if (c == L'\n')
            {
                ++lines;
                length = 0;
                continue;
            }
            longest = std::max(longest, ++length);
        }
        const double width = kLetterWidth * text.height * static_cast<double>(longest);
        const double depth =
            text.height * (1.0 + text.lineSpacing * static_cast<double>(lines - 1));
        // The box from its insertion point as the justification puts it.
        const double left = text.horizontal == CFacetText::Horizontal::kCenter  ? -width / 2
                            : text.horizontal == CFacetText::Horizontal::kRight ? -width
                                                                                : 0.0;
        // How far the top edge lies above the insertion point. In the last case it is one text
        // height, which puts the point at the foot of the first line: with height 2 and depth 5
        // the box reaches from 2 above the point to 3 below it.
        const double top = text.vertical == CFacetText::Vertical::kTop      ? 0.0
                           : text.vertical == CFacetText::Vertical::kMiddle ? depth / 2
                           : text.vertical == CFacetText::Vertical::kBottom ? depth
                                                                            : text.height;
        // x runs along the text from the left edge and y runs down from the top edge, hence the
        // subtraction along `up`.
        const auto at = [&](double x, double y)
        { return text.position + text.direction * (left + x) + text.up * (top - y); };
        // The first corner is repeated to close the outline: five points make four segments.
        const AcGePoint3d corners[] = {at(0, 0), at(width, 0), at(width, depth), at(0, depth),
                                       at(0, 0)};
        emitPolyline(5, corners);
    }

  private:
    static bool inRange(Adesk::Int32 index, Adesk::UInt32 count)
    {
        return index >= 0 && static_cast<Adesk::UInt32>(index) < count;
    }

    // The subtraction is done in double precision before narrowing. Near 1000000 a float moves in
    // steps of 0.0625, so 1000000.123 would lose its decimals; less an origin of 1000000 it keeps
    // 0.123.
    std::array<float, 3> local(const AcGePoint3d& p) const
    {
        return {static_cast<float>(p.x - m_scene.origin[0]),
                static_cast<float>(p.y - m_scene.origin[1]),
                static_cast<float>(p.z - m_scene.origin[2])};
    }

    void addTriangle(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c,
                     std::uint32_t rgba)
    {
        // The order of the corners decides which way the normal points. All three vertices get the
        // same normal, so each triangle is lit as a flat face.
        AcGeVector3d normal = (b - a).crossProduct(c - a);
        const double length = normal.length();
        // A degenerate face has no side to light; it still shows as its edge colour.
        normal = length > 0.0 && std::isfinite(length) ? normal / length : AcGeVector3d::kZAxis;
        const std::array<float, 3> n{static_cast<float>(normal.x), static_cast<float>(normal.y),
                                     static_cast<float>(normal.z)};
        for (const AcGePoint3d* p : {&a, &b, &c})
            m_scene.triangles.push_back({local(*p), n, rgba});
    }

    std::wstring effectiveLayer(const AcDbEntity& entity) const
    {
        // Inside a block, layer "0" stands for the layer of the reference that shows the block.
        const std::wstring layer = entity.layer();
        if (!m_blocks.empty() && layer == L"0")
            return m_blocks.back().layer;
        return layer;
    }

    int resolveColor(Adesk::UInt16 colorIndex, int layerColor) const
    {
        if (colorIndex == AcDb::kColorByLayer)
            return layerColor;
        if (colorIndex == AcDb::kColorByBlock)
            return m_blocks.empty() ? kForegroundColor : m_blocks.back().color;
        return colorIndex >= 1 && colorIndex < 256 ? colorIndex : kForegroundColor;
    }

    // Looks each layer name up once per stream. A failed lookup is remembered too, with the
    // default look, and since the cache goes with the stream, layer changes are seen by the next
    // build.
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
    // Innermost level last; empty while a top-level entity that is not a block reference is
    // streamed.
    std::vector<WireBlockLevel> m_blocks;
    std::map<std::wstring, WireLayerLook> m_layerLooks;
};

// The centre of the extents of the space's entities, so that coordinates near it keep their
// precision in single precision.
std::array<double, 3> sceneOrigin(const std::vector<AcDbObjectId>& ids)
{
    AcDbExtents all;
    // Tells a real box from one to which nothing was added, whose corners mean nothing.
    bool any = false;
    for (AcDbObjectId id : ids)
    {
        AcDbEntity* entity = nullptr;
        if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        AcDbExtents extents;
        // An entity that cannot give its extents does not affect the origin, but it is still
        // streamed later.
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
    const std::array<double, 3> centre{(low.x + high.x) / 2, (low.y + high.y) / 2,
                                       (low.z + high.z) / 2};
    // An infinite or undefined centre would spread through local() into every vertex, so such a
    // drawing keeps its own coordinates.
    for (double value : centre)
        if (!std::isfinite(value))
            return {0.0, 0.0, 0.0};
    return centre;
}

// The infinite start values give way to the first vertex met, so the box is finite as long as the
// entity's vertices are. The boxes are relative to the scene's origin, like the vertices.
void computeBoxes(DrawingScene& scene)
{
    for (DrawingScene::Entity& entity : scene.entities)
    {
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
    // Must come before any streaming, since the stream reads the origin from the scene for each
    // vertex it stores.
    scene.origin = sceneOrigin(ids);
    SceneStream stream(database, scene);
    for (AcDbObjectId id : ids)
    {
        AcDbEntity* entity = nullptr;
        // An entity that cannot be opened is left out and the rest of the drawing is still built.
        if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        stream.streamTopLevel(id, entity);
        entity->close();
    }
    computeBoxes(scene);
    return scene;
}
