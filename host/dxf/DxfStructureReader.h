#pragma once
#include <string_view>
#include <vector>

#include "host/dxf/DxfTagReader.h"

// A section of a DXF file.
struct DxfSection
{
    std::string_view name; // "HEADER", "ENTITIES", ...; empty when the SECTION has no name group
    DxfTag start;          // the 0 SECTION tag
};

// The tags of one record: an entity, table record, object or class (from its 0 group up to the
// next), a header variable (from its 9 group), or a run of tags at no such boundary (the data of a
// THUMBNAILIMAGE section). 999 comments are left out.
struct DxfRecord
{
    std::string_view type;    // "LINE", "LAYER", "$ACADVER"; empty for a run at no boundary
    std::vector<DxfTag> tags; // the boundary tag first; never empty for a record read

    DxfPosition position() const { return tags.front().position(); }
    // From the first byte of the first tag to one past the last.
    DxfSpan span() const { return {tags.front().span.begin, tags.back().span.end}; }
    // The first tag with the group code, or null.
    const DxfTag* find(int code) const;
};

// Walks the sections of a DXF file and the records inside them, checking the structure on the
// way: SECTION/ENDSEC pairs, the EOF tag, TABLE/ENDTAB in TABLES and BLOCK/ENDBLK in BLOCKS.
// What is out of place is reported to the tag reader's issues and read past.
//
//     DxfStructureReader structure(reader);
//     DxfSection section;
//     DxfRecord record;
//     while (structure.nextSection(section))
//         while (structure.nextRecord(record))
//             use(section.name, record.type, record.tags);
//
// A record's vector is reused from call to call, so that reading allocates only while records
// grow beyond the largest seen.
class DxfStructureReader
{
  public:
    explicit DxfStructureReader(DxfTagReader& tags);

    // Moves to the next section, skipping what is left of the current one. False when none is left.
    bool nextSection(DxfSection& section);
    // The next record of the current section; false at its end.
    bool nextRecord(DxfRecord& record);

    DxfIssues& issues() { return m_tags.issues(); }
    // A tag was read ahead and is held for the next record: the tag reader is past it.
    bool holdsTag() const { return m_hasPending; }
    // The tag held for the next record, or null.
    const DxfTag* heldTag() const { return m_hasPending ? &m_pending : nullptr; }
    // ASCII: drops the held tag and goes on in the current section with the record whose 0 group
    // is at `where`, the records before it having been read by other means.
    void skipTo(DxfPosition where);

  private:
    // A pair of opening and closing records that a section nests its records in.
    struct Nesting
    {
        std::string_view open;  // "TABLE"
        std::string_view close; // "ENDTAB"
    };

    bool take(DxfTag& tag);
    void putBack(const DxfTag& tag);
    bool isBoundary(const DxfTag& tag) const;
    void leaveSection();
    void checkNesting(const DxfRecord& record);
    void reportMissingEof();

    DxfTagReader& m_tags;
    DxfTag m_pending;
    bool m_hasPending = false;
    bool m_finished = false;

    bool m_inSection = false;
    DxfSection m_section;
    Nesting m_nesting;
    bool m_open = false; // inside an open TABLE or BLOCK
    DxfPosition m_openPosition;
    bool m_strayReported = false; // a record outside its TABLE or BLOCK was reported
    bool m_outsideReported = false;
};
