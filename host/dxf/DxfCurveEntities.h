#pragma once
#include <memory>

#include "host/db/AcDbEntity.h"
#include "host/dxf/DxfReadContext.h"
#include "host/dxf/DxfStructureReader.h"

// Wires, which show a surface only when extruded by a thickness (39) along their extrusion
// direction (210).

// LINE: ends 10 and 11 in world coordinates.
std::unique_ptr<AcDbEntity> readDxfLine(const DxfRecord& record, DxfReadContext& context);
// CIRCLE: centre 10 in object coordinates (turned into world coordinates here), radius 40.
std::unique_ptr<AcDbEntity> readDxfCircle(const DxfRecord& record, DxfReadContext& context);
// ARC: as CIRCLE, with start and end angles 50 and 51 in degrees (kept in radians).
std::unique_ptr<AcDbEntity> readDxfArc(const DxfRecord& record, DxfReadContext& context);
// LWPOLYLINE: vertices 10/20 in object coordinates, each followed by its widths 40/41 and bulge
// 42; 70 bit 1 closed, 38 elevation, 43 constant width. The count 90 is checked against the
// vertices found, never trusted.
std::unique_ptr<AcDbEntity> readDxfLightweightPolyline(const DxfRecord& record,
                                                       DxfReadContext& context);
