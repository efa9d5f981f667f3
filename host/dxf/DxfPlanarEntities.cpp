/*
 * Makes a face, solid or trace from its record in one pass over the tags, with shared helpers
 * taking the coordinates and the extrusion. The mask `seen` gathers which corners were given, so
 * that a triangle can be completed once the tags are used up. Faces keep their corners as read;
 * solids and traces share one template that also turns them into world coordinates.
 */
#include "host/dxf/DxfPlanarEntities.h"

#include "host/db/AcDbFace.h"
#include "host/db/AcDbSolid.h"
#include "host/db/AcDbTrace.h"
#include "host/dxf/DxfGeometryGroups.h"

namespace
{
constexpr unsigned kFourthCorner = 1u << 3;

// Solids and traces share their groups and their record's layout.
template <typename Entity>
std::unique_ptr<AcDbEntity> readQuadrilateral(const DxfRecord& record, DxfReadContext& context)
{
    auto entity = std::make_unique<Entity>();
    auto& d = *entity->dataForWrite();
    unsigned seen = 0;
    for (const DxfTag& tag : record.tags)
    {
        if (takeDxfCoordinate(tag, context, d.points, 4, seen) ||
            takeDxfNormal(tag, context, d.normal))
            continue;
        if (tag.code == 39)
            d.thickness = context.real(tag);
    }
    // Done before the transformation, so that the repeated corner is turned along with the others.
    if ((seen & kFourthCorner) == 0)
        d.points[3] = d.points[2];
    // The extrusion may follow the corners in the record, so the matrix can be built only after
    // the last tag.
    const AcGeMatrix3d toWorld = dxfObjectToWorld(d.normal);
    if (!toWorld.isIdentity())
        for (AcGePoint3d& point : d.points)
            point = toWorld * point;
    return entity;
}
} // namespace

std::unique_ptr<AcDbEntity> readDxfFace(const DxfRecord& record, DxfReadContext& context)
{
    auto face = std::make_unique<AcDbFace>();
    AcDbFaceData& d = *face->dataForWrite();
    unsigned seen = 0;
    for (const DxfTag& tag : record.tags)
    {
        if (takeDxfCoordinate(tag, context, d.vertices, 4, seen))
            continue;
        if (tag.code == 70)
        {
            const std::int64_t flags = context.integer(tag);
            // Bit n hides edge n: flags of 5 hide edges 0 and 2.
            for (int edge = 0; edge < 4; ++edge)
                d.invisibleEdges[edge] = (flags >> edge & 1) != 0;
        }
    }
    if ((seen & kFourthCorner) == 0)
        d.vertices[3] = d.vertices[2];
    return face;
}

std::unique_ptr<AcDbEntity> readDxfSolid(const DxfRecord& record, DxfReadContext& context)
{
    return readQuadrilateral<AcDbSolid>(record, context);
}

std::unique_ptr<AcDbEntity> readDxfTrace(const DxfRecord& record, DxfReadContext& context)
{
    return readQuadrilateral<AcDbTrace>(record, context);
}
