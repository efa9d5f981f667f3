#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "host/rx/AcadStatus.h"

class AcDbDatabase;

// Reads the drawing file `path` and makes it the working drawing (it stays the working one until
// the database is destroyed). The problems of a file that could be read anyway (damage, repaired
// values) are listed on `messages`, at most kShownDrawingIssues of them and then their number,
// each naming the file and line. Null, with a message naming the file in `error`, when there is
// no drawing to export: the file is missing, unreadable or no DXF file. `readStatus`, when not
// null, gets the reader's status (eOutOfMemory when memory ran out).
std::unique_ptr<AcDbDatabase> openExportDrawing(const std::wstring& path, std::FILE* messages,
                                                std::string& error,
                                                Acad::ErrorStatus* readStatus = nullptr);

inline constexpr std::size_t kShownDrawingIssues = 10;
