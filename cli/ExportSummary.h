#pragma once
#include <cstdint>
#include <string>

#include "export/ConversionReport.h"
#include "host/win/WinTypes.h"

// The last line `lumora export` prints (without "lumora: " and line break): what was exported,
// the file's size and the time taken, and the selected entities that gave no face, by class:
// "exported 2 entities: 3 shapes, 12 points, 6 faces; 1.2 KiB in 0.05 s; 1 selected entity
// without faces: 1 AcDbLine" (with ", 4 wires, 1 text" after the faces when the 2D content was
// exported; shapes and points count those of faces). Numbers are written without the locale.
std::string exportSummaryLine(const ConversionReport& report, std::uintmax_t fileBytes,
                              double seconds);

// Why a file could not be written, from the system error code of the failure ("the folder does
// not exist", "the disk is full", ...); the code itself for one without a text. Empty for 0.
std::string writeFailureReason(DWORD systemErrorCode);
