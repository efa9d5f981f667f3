#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "host/dxf/DxfLoadPlan.h"
#include "host/dxf/DxfPosition.h"
#include "host/dxf/DxfStructureReader.h"
#include "host/dxf/DxfVertexPieces.h"

// Notes the handle of a record in the plan: the largest handle of the file and whether the file
// uses handles at all. Every record of every section but the header counts.
void noteDxfRecordHandle(const DxfRecord& record, DxfLoadPlan& plan);

class DxfTagReader;
struct DxfTag;
// For a reader of a piece: the record whose 0 group is `tag`, its tags up to the next 0 group
// (999 comments left out) into `record`, its handle noted in `plan`. `tag` then holds the next 0
// group; false when the bytes ended instead.
bool gatherDxfRecord(DxfTagReader& tags, DxfTag& tag, DxfRecord& record, DxfLoadPlan& plan);
// For a reader of a piece: moves `tag` past 999 comments when `have` says it holds a tag; answers
// whether it then holds one that is no comment (false when the bytes ended first).
bool skipDxfComments(DxfTagReader& tags, DxfTag& tag, bool have);

// Reads a large ENTITIES section of an ASCII file in pieces on several threads: the section is
// cut at records that start an entity on their own (no VERTEX, SEQEND or ATTRIB of an open
// sequence), each piece is read by a reader of its own, and the pieces' entities join the plan in
// the order of the file, as one reader would have added them.
//
// Only a section read without any remark is taken this way: when a piece meets anything a reader
// of the whole section would report (damage, an open sequence at a cut, a structure record) or the
// cuts cannot be found, nothing is added and the caller reads the section as usual. The objects
// are made on the pieces' threads; making them touches no shared state of the host but the shared
// layer names and the run-time class caches, which both allow it.
class DxfEntityPieces
{
  public:
    // Where the last search for a section's end began and what it found. A reader keeps one for
    // the whole file: a file of many sections without ENDSEC would otherwise be searched to its
    // end once per section (quadratic time).
    struct EndSearch
    {
        std::optional<std::size_t> from;
        std::optional<std::size_t> end;
    };

    struct Section
    {
        std::string_view bytes;       // the whole file
        DxfPosition start;            // the group code line after the section's name
        std::string_view acadVersion; // the header's, for the text encoding
        std::string_view codePage;
        const std::map<std::string, std::wstring>* classNames = nullptr; // of the CLASSES section
        EndSearch* lastEndSearch = nullptr; // of the same bytes; none: searched afresh
        // A polyline of a piece whose VERTEX records are as long as this and longer than a share
        // of the section is read in pieces of its own (DxfVertexPieces), on as many threads as
        // the section.
        std::size_t vertexPieceMinimumBytes = DxfVertexPieces::kDefaultMinimumBytes;
    };

    // Sections smaller than this are read by one reader: the threads would cost more.
    static constexpr std::size_t kDefaultMinimumBytes = 4 * 1024 * 1024;

    // At most `threads` pieces of at least a share of `minimumBytes` each. Returns the place of
    // the section's 0 ENDSEC group, with the entities added to `plan`; nothing (and the plan as
    // it was) when the section is to be read as usual.
    static std::optional<DxfPosition> read(const Section& section, DxfLoadPlan& plan,
                                           unsigned threads,
                                           std::size_t minimumBytes = kDefaultMinimumBytes);
};
