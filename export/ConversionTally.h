#pragma once
#include "export/ConversionReport.h"

class CstStreamVrml;

// Adds to `report` what the stream and its writer hold after writing: the meshes, the entity
// nodes, shapes, faces and points the writer counted as it wrote them, the entities without faces
// by class, the problems and the writer's error code.
void tallyConversion(const CstStreamVrml& stream, ConversionReport& report);
