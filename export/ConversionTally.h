#pragma once
#include "export/ConversionReport.h"

class CstStreamVrml;

// Adds to `report` what the stream and its writer hold after streaming: the meshes with faces,
// their shapes, faces and listed points, the entities without faces by class, the problems and the
// writer's error code.
void tallyConversion(const CstStreamVrml& stream, ConversionReport& report);
