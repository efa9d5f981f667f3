#pragma once
#include <span>
#include <vector>

#include "host/db/AcDbHyperlink.h"
#include "host/db/AcDbObject.h"
#include "host/db/AcDbXData.h"
#include "host/dxf/DxfReadContext.h"

// Extended data of a record: from its first 1001 group to its end, one group per application
// (1001 name, then 1000 to 1071 values; a point is 1010 x, 1020 y, 1030 z). What a database would
// refuse is mended and reported: values before any application or of a code that is no extended
// data are skipped, control strings other than braces dropped, unpaired braces closed or dropped.

// The groups of `tags`, which start at the record's first 1001 group.
std::vector<AcDbXDataGroup> readDxfXData(std::span<const DxfTag> tags, DxfReadContext& context);

// The hyperlinks the groups of application "PE_URL" hold: per group, its first 1000 value is the
// address, and the first 1000 value inside the brace list after it the description.
std::vector<AcDbHyperlink> dxfHyperlinks(const std::vector<AcDbXDataGroup>& groups);

// Gives `object` (not yet in a database) the groups. False, with an error at `where`, when the
// database's checks refuse them all the same.
bool storeDxfXData(AcDbObject& object, const std::vector<AcDbXDataGroup>& groups,
                   DxfReadContext& context, DxfPosition where);
