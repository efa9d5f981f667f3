/*
 * Builds line, circle, arc and lightweight polyline entities from the tags of one DXF record. Each
 * reader makes the entity, goes through the tags in file order, writes the values into the
 * entity's data and hands the entity to the caller. Circles and arcs share one template, which
 * also turns the centre into world coordinates. Codes a reader does not know are passed over.
 */
#include "host/dxf/DxfCurveEntities.h"

#include <numbers>

#include "host/db/AcDbArc.h"
#include "host/db/AcDbCircle.h"
#include "host/db/AcDbLine.h"
#include "host/db/AcDbPolyline.h"
#include "host/dxf/DxfGeometryGroups.h"

namespace
{
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

// Centre, radius, thickness and extrusion of circles and arcs, and an arc's angles.
template <typename Data>
void readRound(const DxfRecord& record, DxfReadContext& context, Data& d, double* angles)
{
    unsigned seen = 0;
    for (const DxfTag& tag : record.tags)
    {
        if (takeDxfCoordinate(tag, context, &d.center, 1, seen) ||
            takeDxfNormal(tag, context, d.normal))
            continue;
        // The code picks the slot: 50 fills angles[0] and 51 fills angles[1]. An angle of 90
        // degrees is stored as about 1.5708.
        if (tag.code == 40)
            d.radius = context.real(tag);
        else if (tag.code == 39)
            d.thickness = context.real(tag);
        else if ((tag.code == 50 || tag.code == 51) && angles != nullptr)
            angles[tag.code - 50] = context.real(tag) * kRadiansPerDegree;
    }
    // Done after the loop because the extrusion direction may follow the centre in the record, and
    // the turn needs its final value.
    d.center = dxfObjectToWorld(d.normal) * d.center;
}
} // namespace

std::unique_ptr<AcDbEntity> readDxfLine(const DxfRecord& record, DxfReadContext& context)
{
    auto line = std::make_unique<AcDbLine>();
    AcDbLineData& d = *line->dataForWrite();
    AcGePoint3d ends[2];
    unsigned seen = 0;
    for (const DxfTag& tag : record.tags)
    {
        if (takeDxfCoordinate(tag, context, ends, 2, seen) || takeDxfNormal(tag, context, d.normal))
            continue;
        if (tag.code == 39)
            d.thickness = context.real(tag);
    }
    d.startPoint = ends[0];
    d.endPoint = ends[1];
    return line;
}

std::unique_ptr<AcDbEntity> readDxfCircle(const DxfRecord& record, DxfReadContext& context)
{
    auto circle = std::make_unique<AcDbCircle>();
    readRound(record, context, *circle->dataForWrite(), nullptr);
    return circle;
}

std::unique_ptr<AcDbEntity> readDxfArc(const DxfRecord& record, DxfReadContext& context)
{
    auto arc = std::make_unique<AcDbArc>();
    AcDbArcData& d = *arc->dataForWrite();
    // An arc that lacks 50 or 51 gets 0 for that angle.
    double angles[2] = {0.0, 0.0};
    readRound(record, context, d, angles);
    d.startAngle = angles[0];
    d.endAngle = angles[1];
    return arc;
}

std::unique_ptr<AcDbEntity> readDxfLightweightPolyline(const DxfRecord& record,
                                                       DxfReadContext& context)
{
    auto polyline = std::make_unique<AcDbPolyline>();
    AcDbPolylineData& d = *polyline->dataForWrite();
    const DxfTag* declared = nullptr;
    AcDbPolylineData::Vertex* vertex = nullptr;
    for (const DxfTag& tag : record.tags)
    {
        switch (tag.code)
        {
        case 10:
            // Each 10 starts a new vertex. Growing the vector may move its elements, so the
            // pointer is taken afresh here and is not used across a growth.
            vertex = &d.vertices.emplace_back();
            vertex->point.x = context.real(tag);
            break;
        case 20:
            if (vertex)
                vertex->point.y = context.real(tag);
            break;
        case 40:
        case 41:
        case 42:
            // Widths and bulges go to the latest vertex; those ahead of the first 10 have none and
            // are dropped.
            if (vertex)
                (tag.code == 40   ? vertex->startWidth
                 : tag.code == 41 ? vertex->endWidth
                                  : vertex->bulge) = context.real(tag);
            break;
        case 90:
            declared = &tag;
            break;
        case 70:
            // Only the lowest bit tells whether it is closed: 129 is closed, 128 is open.
            d.closed = (context.integer(tag) & 1) != 0;
            break;
        case 38:
            d.elevation = context.real(tag);
            break;
        case 39:
            d.thickness = context.real(tag);
            break;
        case 43:
            d.constantWidth = context.real(tag);
            break;
        default:
            takeDxfNormal(tag, context, d.normal);
            break;
        }
    }
    // The count can come before the vertices, so it is compared once all are read. A count of 5
    // with 4 vertices found gives a warning, and the polyline keeps its 4.
    if (declared != nullptr)
        if (const std::int64_t count = context.integer(*declared);
            count != static_cast<std::int64_t>(d.vertices.size()))
            context.warning(*declared, "LWPOLYLINE declares " + std::to_string(count) +
                                           " vertices and holds " +
                                           std::to_string(d.vertices.size()));
    return polyline;
}
