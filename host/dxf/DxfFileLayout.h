#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "host/dxf/DxfTag.h"

// Where a DXF file has the places a writer splices into: the end of its HEADER, its $HANDSEED
// value, the end of its TABLES section and of its APPID table, the first section after those two
// (before which a missing TABLES section goes), and the tags of chosen records. Found by one walk
// over the tags; a place the file lacks is kNone.
struct DxfFileLayout
{
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    bool hasHeader = false;
    std::size_t headerEnd = kNone;       // the 0 ENDSEC of the HEADER
    DxfSpan handseedValue{kNone, kNone}; // the value group of $HANDSEED
    std::uint64_t handseed = 0;
    bool hasTables = false;
    std::size_t tablesEnd = kNone; // the 0 ENDSEC of the TABLES section
    std::size_t appIdEnd = kNone;  // the 0 ENDTAB of the APPID table
    std::uint64_t appIdTableHandle = 0;
    std::size_t firstContentSection = kNone; // the 0 SECTION of BLOCKS, ENTITIES, ...
    std::size_t eof = kNone;                 // the 0 EOF tag

    // Per record asked for (by the offset of its 0 group): its tags, the 0 group first.
    std::map<std::size_t, std::vector<DxfTag>> records;

    // Walks `bytes`; collects the records that begin at the offsets in `wanted`.
    static DxfFileLayout scan(std::string_view bytes, const std::set<std::size_t>& wanted);
};
