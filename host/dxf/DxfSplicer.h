#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "host/db/AcDbDatabase.h"
#include "host/dxf/DxfDrawingSource.h"
#include "host/dxf/DxfFileLayout.h"
#include "host/dxf/DxfIssues.h"

class AcDbObject;

// Turns the changes a database's journal lists into edits of the file it was read from, so that
// every byte outside the changed groups stays as it was:
//   - extended data set on an object the file holds: the groups of each application whose data
//     changed are replaced, removed or added at the end of the object's record;
//   - applications registered since (new APPID records): added at the end of the APPID table, or
//     in a new APPID table (and TABLES section) when the file has none;
//   - $HANDSEED: set to the database's seed when records with handles were added or the file's
//     seed is too low.
// Any other change (geometry, layers, erased or other new objects) cannot be written this way:
// the splicer then refuses, naming each such object, and plans nothing.
class DxfSplicer
{
  public:
    struct Edit
    {
        std::size_t begin; // replaced bytes [begin, end) of the original
        std::size_t end;
        std::string bytes;
    };

    DxfSplicer(AcDbDatabase& db, const DxfDrawingSource& source);

    // Plans the edits; false, with the reasons in `issues`, when a change cannot be written.
    bool plan(DxfIssues& issues);

    // The edits in ascending order, without overlap.
    const std::vector<Edit>& edits() const { return m_edits; }
    // The original bytes with the edits applied.
    std::string apply() const;
    // The new records of added objects: (object, offset of its 0 group in the new bytes).
    std::vector<std::pair<AcDbObjectId, std::size_t>> placedRecords() const;

  private:
    struct Placement
    {
        AcDbObjectId id;
        std::size_t edit;   // index into m_edits once sorted
        std::size_t offset; // within the edit's bytes
    };

    bool classify(DxfIssues& issues);
    void spliceXData(AcDbObject& object, const std::vector<DxfTag>& tags);
    void addRegApps(const std::vector<AcDbObjectId>& ids);
    std::string regAppRecord(AcDbObjectId id, std::uint64_t tableHandle) const;
    void updateHandseed();
    void add(std::size_t begin, std::size_t end, std::string bytes,
             std::vector<std::pair<AcDbObjectId, std::size_t>> placed = {});
    bool laterRelease() const;

    AcDbDatabase& m_db;
    const DxfDrawingSource& m_source;
    DxfFileLayout m_layout;
    std::vector<AcDbObjectId> m_xdataChanged;
    std::vector<AcDbObjectId> m_newRegApps;
    bool m_addsHandles = false;
    std::vector<Edit> m_edits;
    std::vector<std::vector<std::pair<AcDbObjectId, std::size_t>>> m_placed; // per edit, unsorted
};
