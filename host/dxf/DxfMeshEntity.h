#pragma once
#include <memory>

#include "host/db/AcDbEntity.h"
#include "host/dxf/DxfReadContext.h"
#include "host/dxf/DxfStructureReader.h"

// MESH (a subdivision mesh): after its 100 AcDbSubDMesh marker, 91 the subdivision level, 92 the
// vertex count and the vertices as 10/20/30, 93 the face list size and the list as 90 values (per
// face its corner count, then that many 0-based vertex indices); edges (94), creases (95) and
// overrides (90) after it are passed over. The counts are checked against the values found and
// reported when they differ; nothing is allocated by them.
std::unique_ptr<AcDbEntity> readDxfMesh(const DxfRecord& record, DxfReadContext& context);
