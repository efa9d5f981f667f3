#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/db/AcDbFileOrigin.h"
#include "host/db/AcDbObjectId.h"
#include "host/dxf/DxfFileBytes.h"
#include "host/dxf/DxfLoadPlan.h"
#include "host/dxf/DxfTagReader.h"

// The identity of a file's contents on disk: when any part differs, the file was replaced or
// changed after it was read.
struct DxfFileStamp
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const DxfFileStamp&) const = default;
    // The stamp of the file at `path`; false when it cannot be had.
    static bool of(const std::string& path, DxfFileStamp& stamp);
};

// What a drawing read from a DXF file keeps of it, owned by its database: the file's bytes, where
// each object's record begins, and what the writer needs to write in the file's own manner. The
// writer splices the changes into these bytes and, once the file is saved, takes the new bytes
// in their place.
class DxfDrawingSource : public AcDbFileOrigin
{
  public:
    DxfFileBytes file;
    std::string path;       // the file read (UTF-8); empty for a drawing given in memory
    std::string sourceName; // for messages
    DxfFileStamp stamp;
    DxfTagReader::Format format = DxfTagReader::kAscii;
    std::string acadVersion; // the header's raw values
    std::string codePage;
    bool usesHandles = false; // records carry group 5: added records need one too
    std::vector<DxfNamedUcs> ucs;
    // The bytes and the record places were let go (releaseDxfFileBytes): nothing can be spliced.
    bool released = false;

    std::string_view bytes() const { return file.bytes(); }
    // Lets go of the bytes and the record places; marks the source released.
    void release();

    // Notes that the object's record begins at byte `begin`.
    void noteRecord(AcDbObjectId id, std::size_t begin);
    // Makes the notes searchable; call after the last noteRecord.
    void sortRecords();
    // Where the object's record begins; kDxfNoRecord for an object the file does not hold.
    std::size_t recordOf(AcDbObjectId id) const;

    // After the file was written with bytes inserted or removed: moves every record by what the
    // edits before it changed. `edits` are (offset in the old bytes, old length, new length), in
    // ascending order and without overlap.
    struct Shift
    {
        std::size_t offset;
        std::size_t oldLength;
        std::size_t newLength;
    };
    void shiftRecords(const std::vector<Shift>& edits);

  private:
    std::vector<std::pair<AcDbStub*, std::size_t>> m_records;
};
