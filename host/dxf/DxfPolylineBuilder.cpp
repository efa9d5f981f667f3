/*
 * Turns the tags of a POLYLINE record and its VERTEX records into one entity. begin() picks the
 * kind, creates the entity and keeps a typed, non-owning pointer to it, which then steers
 * addVertex(), appendPieces() and finish(). Vertices can also be read in shares: beginPieceOf()
 * starts each one while the whole is still empty, addVertex() fills it, and appendPieces() joins
 * them. finish() compares the collected counts of meshes with the declared ones, reports
 * mismatches as warnings and hands the entity over, so the shares have to be joined before it.
 */
#include "host/dxf/DxfPolylineBuilder.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "host/db/AcDb2dPolyline.h"
#include "host/db/AcDb3dPolyline.h"
#include "host/db/AcDbPolyFaceMesh.h"
#include "host/db/AcDbPolygonMesh.h"
#include "host/dxf/DxfGeometryGroups.h"

namespace
{
// Bits of a POLYLINE's group 70.
constexpr unsigned kClosed = 1;
constexpr unsigned kCurveFit = 2;
constexpr unsigned kSplineFit = 4;
constexpr unsigned k3dPolyline = 8;
constexpr unsigned kPolygonMesh = 16;
constexpr unsigned kClosedInN = 32;
constexpr unsigned kPolyFace = 64;
// Bits of a VERTEX's group 70.
constexpr unsigned kFrameControlPoint = 16;
constexpr unsigned kMeshPoint = 64;
constexpr unsigned kFaceRecord = 128;

constexpr std::int64_t kQuadraticSpline = 5;

// The groups of a POLYLINE record that every kind reads.
struct PolylineGroups
{
    unsigned flags = 0;
    std::int64_t counts[4] = {0, 0, 0, 0}; // 71 to 74
    // Tells a declared 0 from a missing group; begin() needs this for the face count in 72.
    bool countSeen[4] = {false, false, false, false};
    std::int64_t smoothType = 0; // 75
    double elevation = 0.0;
    double thickness = 0.0;
    double widths[2] = {0.0, 0.0}; // 40 and 41: the widths of vertices that give none
    AcGeVector3d normal = AcGeVector3d::kZAxis;
};

PolylineGroups readGroups(const DxfRecord& record, DxfReadContext& context)
{
    PolylineGroups g;
    for (const DxfTag& tag : record.tags)
    {
        if (takeDxfNormal(tag, context, g.normal))
            continue;
        switch (tag.code)
        {
        case 70:
            g.flags = static_cast<unsigned>(context.integer(tag)) & 0xFFFF;
            break;
        case 71:
        case 72:
        case 73:
        case 74:
            // The group code picks the slot, so 72 fills counts[1]; a repeated group overwrites
            // the earlier value.
            g.counts[tag.code - 71] = context.integer(tag);
            g.countSeen[tag.code - 71] = true;
            break;
        case 75:
            g.smoothType = context.integer(tag);
            break;
        case 30:
        case 38:
            g.elevation = context.real(tag);
            break;
        case 39:
            g.thickness = context.real(tag);
            break;
        case 40:
        case 41:
            g.widths[tag.code - 40] = context.real(tag);
            break;
        default:
            break;
        }
    }
    return g;
}

AcDb::PolyMeshType meshType(std::int64_t smoothType)
{
    switch (smoothType)
    {
    case AcDb::kQuadSurfaceMesh:
    case AcDb::kCubicSurfaceMesh:
    case AcDb::kBezierSurfaceMesh:
        return static_cast<AcDb::PolyMeshType>(smoothType);
    default:
        // Any other type falls back to a simple mesh, which makes addPolygonMeshVertex() put every
        // point in one list.
        return AcDb::kSimpleMesh;
    }
}

int meshSize(std::int64_t count)
{
    // Limits the count to 0 to 32767: -3 gives 0 and 40000 gives 32767. checkPolygonMesh() relies
    // on this when it converts the sizes to unsigned and multiplies them.
    return count < 0 ? 0 : count > 32767 ? 32767 : static_cast<int>(count);
}

// The groups of a VERTEX record.
struct VertexGroups
{
    AcGePoint3d point;
    double bulge = 0.0;
    // Optional, so that a width of 0 given by the vertex is kept, while a missing one takes the
    // polyline's default in addVertex().
    std::optional<double> startWidth;
    std::optional<double> endWidth;
    unsigned flags = 0;
    Adesk::Int32 corners[4] = {0, 0, 0, 0};
    std::optional<Adesk::UInt16> color;
};

VertexGroups readVertex(const DxfRecord& record, DxfReadContext& context)
{
    VertexGroups v;
    unsigned seen = 0;
    for (const DxfTag& tag : record.tags)
    {
        if (takeDxfCoordinate(tag, context, &v.point, 1, seen))
            continue;
        switch (tag.code)
        {
        case 42:
            v.bulge = context.real(tag);
            break;
        case 40:
            v.startWidth = context.real(tag);
            break;
        case 41:
            v.endWidth = context.real(tag);
            break;
        case 70:
            // Cut to 16 bits, so the casts to Adesk::UInt16 in addVertex() lose nothing.
            v.flags = static_cast<unsigned>(context.integer(tag)) & 0xFFFF;
            break;
        case 71:
        case 72:
        case 73:
        case 74:
            // The lower bound leaves out INT32_MIN, the one value whose negation does not fit in
            // 32 bits; corners may be negative.
            v.corners[tag.code - 71] =
                static_cast<Adesk::Int32>(context.integerIn(tag, INT32_MIN + 1, INT32_MAX));
            break;
        case 62:
            // A value outside 0 to 256 is ignored and leaves the colour as it was, unset unless an
            // earlier 62 gave one.
            if (const std::int64_t color = context.integer(tag); color >= 0 && color <= 256)
                v.color = static_cast<Adesk::UInt16>(color);
            break;
        default:
            break;
        }
    }
    return v;
}

// A share's entity: the settings of `whole`'s, no vertices.
template <typename Entity> Entity* startLike(const Entity* whole, std::unique_ptr<AcDbEntity>& made)
{
    // Returns before touching `made`, so beginPieceOf() can call this for all four kinds in a row
    // and only the kind in use fills the entity.
    if (whole == nullptr)
        return nullptr;
    auto entity = std::make_unique<Entity>();
    Entity* share = entity.get();
    *share->dataForWrite() = whole->data();
    // Ownership passes to `made`, but the object itself stays where it is, so `share` remains
    // valid.
    made = std::move(entity);
    return share;
}

// Appends `part(piece)` of every piece to `whole`, room made once.
template <typename Item, typename Part>
void appendParts(std::vector<Item>& whole, const std::vector<DxfPolylineBuilder*>& pieces,
                 Part part)
{
    // The first pass only adds up sizes, so that the reserve below covers all pieces and the
    // inserts do not reallocate.
    std::size_t total = whole.size();
    for (DxfPolylineBuilder* piece : pieces)
        total += part(*piece).size();
    whole.reserve(total);
    for (DxfPolylineBuilder* piece : pieces)
    {
        // `part` has to return a reference: the items are read from the piece's own vector, which
        // is then emptied.
        std::vector<Item>& items = part(*piece);
        whole.insert(whole.end(), items.begin(), items.end());
        // Swapping with a temporary frees the piece's memory at once, where clear() would keep its
        // capacity; copied pieces therefore do not pile up beside the growing whole.
        std::vector<Item>().swap(items);
    }
}
} // namespace

// Only a reference is kept, so the context must outlive the builder.
DxfPolylineBuilder::DxfPolylineBuilder(DxfReadContext& context) : m_context(context) {}

DxfPolylineBuilder::~DxfPolylineBuilder() = default;

void DxfPolylineBuilder::begin(const DxfRecord& polyline)
{
    const PolylineGroups g = readGroups(polyline, m_context);
    m_position = polyline.position();
    // All four are cleared first, so that exactly one is set once a branch below has run, even if
    // an earlier entity was never finished.
    m_polyFace = nullptr;
    m_polygonMesh = nullptr;
    m_polyline3d = nullptr;
    m_polyline2d = nullptr;
    // The order of these tests settles records with several kind bits: flags 80 (64 + 16) make a
    // polyface mesh, not a polygon mesh.
    if (g.flags & kPolyFace)
    {
        m_entity = std::make_unique<AcDbPolyFaceMesh>();
        m_polyFace = static_cast<AcDbPolyFaceMesh*>(m_entity.get());
        m_declaredPoints = g.counts[0];
        m_declaredFaces = g.counts[1];
        // Without a group 72 the face count is not compared in checkPolyFace(). The vertex count
        // has no such mark, so a missing 71 counts as a declared 0.
        m_facesDeclared = g.countSeen[1];
    }
    else if (g.flags & kPolygonMesh)
    {
        m_entity = std::make_unique<AcDbPolygonMesh>();
        m_polygonMesh = static_cast<AcDbPolygonMesh*>(m_entity.get());
        AcDbPolygonMeshData& d = *m_polygonMesh->dataForWrite();
        d.mSize = meshSize(g.counts[0]);
        d.nSize = meshSize(g.counts[1]);
        d.mSurfaceDensity = meshSize(g.counts[2]);
        d.nSurfaceDensity = meshSize(g.counts[3]);
        d.mClosed = (g.flags & kClosed) != 0;
        d.nClosed = (g.flags & kClosedInN) != 0;
        // Group 75 counts only when the spline-fit bit is set. The type must be known before the
        // first vertex, because addPolygonMeshVertex() sorts points by it.
        d.polyMeshType = (g.flags & kSplineFit) ? meshType(g.smoothType) : AcDb::kSimpleMesh;
    }
    else if (g.flags & k3dPolyline)
    {
        m_entity = std::make_unique<AcDb3dPolyline>();
        m_polyline3d = static_cast<AcDb3dPolyline*>(m_entity.get());
        AcDb3dPolylineData& d = *m_polyline3d->dataForWrite();
        d.closed = (g.flags & kClosed) != 0;
        // With the spline-fit bit set, 75 = 5 gives a quadratic spline and any other value, a
        // missing one included, a cubic one. Without the bit the entity keeps its default type.
        if (g.flags & kSplineFit)
            d.polyType = g.smoothType == kQuadraticSpline ? AcDb::k3dQuadSplinePoly
                                                          : AcDb::k3dCubicSplinePoly;
    }
    else
    {
        m_entity = std::make_unique<AcDb2dPolyline>();
        m_polyline2d = static_cast<AcDb2dPolyline*>(m_entity.get());
        AcDb2dPolylineData& d = *m_polyline2d->dataForWrite();
        d.closed = (g.flags & kClosed) != 0;
        d.elevation = g.elevation;
        d.thickness = g.thickness;
        // The widths are kept in the builder, not in the entity; addVertex() writes them into each
        // vertex that has none of its own.
        m_defaultWidths[0] = g.widths[0];
        m_defaultWidths[1] = g.widths[1];
        d.normal = g.normal;
        // Spline fit wins over curve fit when both bits are set, as in flags 6.
        if (g.flags & kSplineFit)
            d.polyType = g.smoothType == kQuadraticSpline ? AcDb::k2dQuadSplinePoly
                                                          : AcDb::k2dCubicSplinePoly;
        else if (g.flags & kCurveFit)
            d.polyType = AcDb::k2dFitCurvePoly;
    }
}

void DxfPolylineBuilder::addVertex(const DxfRecord& vertex)
{
    // A vertex without a begun polyline is dropped. Past this test one typed pointer is set, so
    // the last branch can use m_polyline2d unchecked.
    if (!m_entity)
        return;
    const VertexGroups v = readVertex(vertex, m_context);
    if (m_polyFace)
    {
        AcDbPolyFaceMeshData& d = *m_polyFace->dataForWrite();
        // Only a record with 128 and without 64 is a face: flags 192 (128 + 64) and flags 0 both
        // add a point.
        if ((v.flags & kMeshPoint) || !(v.flags & kFaceRecord))
            d.vertices.push_back(v.point);
        else
        {
            AcDbPolyFaceMeshData::Face& face = d.faces.emplace_back();
            // Corners are stored as read, sign included.
            std::copy(std::begin(v.corners), std::end(v.corners), face.vertexIndices);
            face.colorIndex = v.color;
        }
    }
    else if (m_polygonMesh)
        addPolygonMeshVertex(v.point, v.flags);
    else if (m_polyline3d)
        m_polyline3d->dataForWrite()->vertices.push_back(
            {v.point, static_cast<Adesk::UInt16>(v.flags)});
    else
    {
        AcDb2dPolylineData& d = *m_polyline2d->dataForWrite();
        // The vertex's own z is replaced by the polyline's elevation: (1, 2, 9) at elevation 5 is
        // stored as (1, 2, 5).
        d.vertices.push_back({AcGePoint3d(v.point.x, v.point.y, d.elevation), v.bulge,
                              v.startWidth.value_or(m_defaultWidths[0]),
                              v.endWidth.value_or(m_defaultWidths[1]),
                              static_cast<Adesk::UInt16>(v.flags)});
    }
}

void DxfPolylineBuilder::beginPieceOf(const DxfPolylineBuilder& whole)
{
    // If `whole` has no entity, all four calls below return null and this builder stays inactive.
    m_entity.reset();
    m_polyFace = startLike(whole.m_polyFace, m_entity);
    m_polygonMesh = startLike(whole.m_polygonMesh, m_entity);
    m_polyline3d = startLike(whole.m_polyline3d, m_entity);
    m_polyline2d = startLike(whole.m_polyline2d, m_entity);
    m_defaultWidths[0] = whole.m_defaultWidths[0];
    m_defaultWidths[1] = whole.m_defaultWidths[1];
    m_position = whole.m_position;
}

// Each piece must come from beginPieceOf() on this builder, since its pointer of the same kind is
// used unchecked. The pieces must be in file order: vertices are joined by position, and face
// corners number the points of the whole mesh, so they need no renumbering.
void DxfPolylineBuilder::appendPieces(const std::vector<DxfPolylineBuilder*>& pieces)
{
    if (m_polyFace)
    {
        AcDbPolyFaceMeshData& d = *m_polyFace->dataForWrite();
        appendParts(
            d.vertices, pieces,
            [](DxfPolylineBuilder & p) -> auto& { return p.m_polyFace->dataForWrite()->vertices; });
        appendParts(
            d.faces, pieces,
            [](DxfPolylineBuilder & p) -> auto& { return p.m_polyFace->dataForWrite()->faces; });
    }
    else if (m_polygonMesh)
    {
        // Control points and fitted points are joined as separate lists, each in the order of the
        // pieces.
        AcDbPolygonMeshData& d = *m_polygonMesh->dataForWrite();
        appendParts(
            d.vertices, pieces, [](DxfPolylineBuilder & p) -> auto& {
                return p.m_polygonMesh->dataForWrite()->vertices;
            });
        appendParts(
            d.fittedVertices, pieces, [](DxfPolylineBuilder & p) -> auto& {
                return p.m_polygonMesh->dataForWrite()->fittedVertices;
            });
    }
    else if (m_polyline3d)
        appendParts(
            m_polyline3d->dataForWrite()->vertices, pieces, [](DxfPolylineBuilder & p) -> auto& {
                return p.m_polyline3d->dataForWrite()->vertices;
            });
    else if (m_polyline2d)
        appendParts(
            m_polyline2d->dataForWrite()->vertices, pieces, [](DxfPolylineBuilder & p) -> auto& {
                return p.m_polyline2d->dataForWrite()->vertices;
            });
}

// A smoothed mesh lists its control points (flag 16) and the points of its fitted surface.
void DxfPolylineBuilder::addPolygonMeshVertex(const AcGePoint3d& point, unsigned flags)
{
    AcDbPolygonMeshData& d = *m_polygonMesh->dataForWrite();
    // The control point flag matters only on a smoothed mesh: there a point with flags 64 is a
    // fitted one, while in a simple mesh it goes to `vertices`.
    if (d.polyMeshType != AcDb::kSimpleMesh && !(flags & kFrameControlPoint))
        d.fittedVertices.push_back(point);
    else
        d.vertices.push_back(point);
}

void DxfPolylineBuilder::checkPolyFace()
{
    const AcDbPolyFaceMeshData& d = m_polyFace->data();
    const auto points = static_cast<std::int64_t>(d.vertices.size());
    const auto faces = static_cast<std::int64_t>(d.faces.size());
    if (m_declaredPoints != points || (m_facesDeclared && m_declaredFaces != faces))
        m_context.issues().warning(
            m_position,
            "polyface mesh declares " + std::to_string(m_declaredPoints) + " vertices and " +
                (m_facesDeclared ? std::to_string(m_declaredFaces) : "no count of") +
                " faces and holds " + std::to_string(points) + " and " + std::to_string(faces));
    // Counts faces, not corners, hence the break at the first bad one. With 8 points, corners 9
    // and -9 are beyond the mesh, while 0 passes. The corner is widened before it is negated, and
    // the faces stay in the mesh.
    std::size_t strays = 0;
    for (const AcDbPolyFaceMeshData::Face& face : d.faces)
        for (Adesk::Int32 corner : face.vertexIndices)
            if (corner > points || -static_cast<std::int64_t>(corner) > points)
            {
                ++strays;
                break;
            }
    if (strays > 0)
        m_context.issues().warning(m_position, "polyface mesh: " + std::to_string(strays) +
                                                   " faces name vertices beyond its " +
                                                   std::to_string(points));
}

void DxfPolylineBuilder::checkPolygonMesh()
{
    AcDbPolygonMeshData& d = *m_polygonMesh->dataForWrite();
    // A smoothed mesh whose file lists no control points holds them all in `vertices`.
    if (d.polyMeshType != AcDb::kSimpleMesh && d.vertices.empty())
        std::swap(d.vertices, d.fittedVertices);
    // Computed after the swap above, or a mesh with only fitted points would be compared as empty.
    // A 4 x 3 mesh expects 12 vertices; the largest product, 32767 x 32767, fits easily.
    const std::uint64_t expected =
        static_cast<std::uint64_t>(d.mSize) * static_cast<std::uint64_t>(d.nSize);
    if (expected != d.vertices.size())
        m_context.issues().warning(m_position, "polygon mesh of " + std::to_string(d.mSize) +
                                                   " x " + std::to_string(d.nSize) +
                                                   " vertices holds " +
                                                   std::to_string(d.vertices.size()));
}

std::unique_ptr<AcDbEntity> DxfPolylineBuilder::finish()
{
    // The checks need the typed pointers, so they run before these are cleared; with no entity
    // begun, neither runs.
    if (m_polyFace)
        checkPolyFace();
    else if (m_polygonMesh)
        checkPolygonMesh();
    m_polyFace = nullptr;
    m_polygonMesh = nullptr;
    m_polyline3d = nullptr;
    m_polyline2d = nullptr;
    // The move leaves m_entity null, so active() turns false and further vertices are ignored
    // until the next begin().
    return std::move(m_entity);
}
