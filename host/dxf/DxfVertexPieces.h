#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

#include "host/dxf/DxfLoadPlan.h"
#include "host/dxf/DxfPolylineBuilder.h"
#include "host/dxf/DxfPosition.h"

// Reads the VERTEX records of one long polyline of an ASCII file in pieces on several threads:
// the run of records from the polyline's first VERTEX up to its SEQEND is cut at VERTEX records,
// each piece is read into a share of the polyline (DxfPolylineBuilder::beginPieceOf) by a reader
// of its own, and the shares join the polyline in the order of the file, as one reader would have
// added the vertices.
//
// Only a run read without any remark is taken this way: when a piece meets anything a reader of
// the whole run would report (damage, a value read leniently, a record other than VERTEX) or the
// SEQEND cannot be found, nothing is added and the caller reads the vertices as usual.
class DxfVertexPieces
{
  public:
    struct Run
    {
        std::string_view bytes;       // the whole file
        DxfPosition start;            // the 0 group of the polyline's first VERTEX
        std::string_view acadVersion; // the header's, for the text encoding
        std::string_view codePage;
    };

    // Runs shorter than this are read by one reader: the threads would cost more.
    static constexpr std::size_t kDefaultMinimumBytes = 1024 * 1024;

    // At most `threads` pieces of at least a share of `minimumBytes` each. Returns the place of
    // the 0 group of the SEQEND that ends the run, with the vertices added to `polyline` and the
    // records' handles noted in `plan`; nothing (and both as they were) when the run is to be read
    // as usual.
    static std::optional<DxfPosition> read(const Run& run, DxfPolylineBuilder& polyline,
                                           DxfLoadPlan& plan, unsigned threads,
                                           std::size_t minimumBytes = kDefaultMinimumBytes);
};
