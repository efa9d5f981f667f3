#pragma once
#include <memory>
#include <string>

#include "host/db/AcDbEntity.h"
#include "host/dxf/DxfReadContext.h"
#include "host/dxf/DxfStructureReader.h"

// The most copies one block reference may stand for (columns x rows): a larger array is cut to
// it, so that a damaged count cannot make an export run for days.
inline constexpr long kDxfMaxArrayCopies = 100000;

// INSERT: block name 2, insertion point 10 in object coordinates (turned into world coordinates
// here), scale factors 41 to 43, rotation 50 in degrees, extrusion 210. With more than one column
// (70) or row (71) it is an array of copies (spacing 44 and 45). `blockName` receives group 2 and
// `attributesFollow` group 66: ATTRIB records and a SEQEND follow the record.
std::unique_ptr<AcDbEntity> readDxfInsert(const DxfRecord& record, DxfReadContext& context,
                                          std::wstring& blockName, bool& attributesFollow);
