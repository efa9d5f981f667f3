#pragma once
#include <memory>

#include "host/db/AcDbEntity.h"
#include "host/dxf/DxfReadContext.h"
#include "host/dxf/DxfStructureReader.h"

// Entities of three or four corners. A missing fourth corner repeats the third (a triangle).

// 3DFACE: corners 10 to 13 in world coordinates, 70 the bits of invisible edges.
std::unique_ptr<AcDbEntity> readDxfFace(const DxfRecord& record, DxfReadContext& context);
// SOLID and TRACE: corners 10 to 13 in object coordinates (turned into world coordinates here),
// thickness 39, extrusion 210.
std::unique_ptr<AcDbEntity> readDxfSolid(const DxfRecord& record, DxfReadContext& context);
std::unique_ptr<AcDbEntity> readDxfTrace(const DxfRecord& record, DxfReadContext& context);
