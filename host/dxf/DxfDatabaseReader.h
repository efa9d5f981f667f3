#pragma once
#include <cstddef>

#include <string_view>

#include "host/dxf/DxfEntityPieces.h"
#include "host/dxf/DxfVertexPieces.h"

#include "host/db/AcDbDatabase.h"
#include "host/dxf/DxfDrawingSource.h"
#include "host/dxf/DxfIssues.h"

// Reads a DXF drawing, ASCII or binary, of any release, into a database: the header variables the
// database keeps, the tables LAYER, VIEW, VPORT, UCS, APPID and BLOCK_RECORD, the block
// definitions, and the entities of model space, paper space and the blocks, each with its
// handle, owner, layer, colour, extended data and hyperlinks. What the file lacks gets the
// defaults of a new drawing.
//
// A damaged file is read as far as it can be: each fault is reported to `issues` at its line (or
// byte offset in a binary file) and what it spoils is left out or mended. Only a source that is no
// DXF file at all is refused.
class DxfDatabaseReader
{
  public:
    // Reads `source`'s bytes into `db`, which must be empty (made without defaults). Notes in
    // `source` where each object's record lies and how the file is written. False when the bytes
    // are no DXF file; `db` is then left empty.
    static bool read(DxfDrawingSource& source, AcDbDatabase& db, DxfIssues& issues);

    // How the ENTITIES section of a large ASCII file is shared among threads (DxfEntityPieces):
    // at most `threads` (0: as many as the process may run on, up to kMaxThreads; 1: none), for
    // sections of at least `pieceMinimumBytes`; and the VERTEX records of a polyline read on one
    // thread (DxfVertexPieces), for runs of at least `vertexPieceMinimumBytes`. The database is
    // the same either way.
    struct Options
    {
        unsigned threads = 0;
        std::size_t pieceMinimumBytes = DxfEntityPieces::kDefaultMinimumBytes;
        std::size_t vertexPieceMinimumBytes = DxfVertexPieces::kDefaultMinimumBytes;
    };
    static constexpr unsigned kMaxThreads = 8;
    static bool read(DxfDrawingSource& source, AcDbDatabase& db, DxfIssues& issues,
                     const Options& options);
};
