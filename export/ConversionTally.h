#pragma once
#include "export/ConversionReport.h"

class CstStreamVrml;

// Adds to `report` what the stream and its writer hold after streaming: the meshes with faces,
// their shapes, faces and listed points, the entities without faces by class, and the problems.
void tallyConversion(const CstStreamVrml& stream, ConversionReport& report);
