#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/db/AcDbObject.h"
#include "host/dxf/DxfPosition.h"
#include "host/ge/AcGePoint3d.h"
#include "host/ge/AcGeVector3d.h"

// A drawing as its file was read, before it enters the database: the objects made from the file's
// records with the handles and owners the file gave them. Reading a whole file first lets the
// loader place every object whatever the order of the file (owners named before or after what they
// own, handles beyond a wrong $HANDSEED) and give what is missing its defaults.

inline constexpr std::size_t kDxfNoRecord = static_cast<std::size_t>(-1);

// One object made from a record of the file.
struct DxfPendingObject
{
    std::unique_ptr<AcDbObject> object;
    std::uint64_t handle = 0; // group 5 (105); 0 when the record has none
    std::uint64_t owner = 0;  // group 330 outside reactor lists; 0 when none
    DxfPosition position;     // the record's 0 group
    // Where the record begins (its 0 group) for the writer that splices changes back into the
    // file; kDxfNoRecord for an object the file does not hold.
    std::size_t recordBegin = kDxfNoRecord;
};

// The symbol tables the database keeps.
enum class DxfTableKind
{
    kBlockRecord,
    kLayer,
    kView,
    kViewport,
    kRegApp,
};

struct DxfPendingTable
{
    DxfPendingObject pending;
    DxfTableKind kind = DxfTableKind::kLayer;
};

struct DxfPendingRecord
{
    DxfPendingObject pending;
    DxfTableKind kind = DxfTableKind::kLayer;
};

// A block definition of the BLOCKS section: BLOCK ... ENDBLK.
struct DxfPendingBlock
{
    std::wstring name;              // group 2 of BLOCK; empty when it had none
    std::uint64_t recordHandle = 0; // group 330 of BLOCK: its BLOCK_RECORD
    AcGePoint3d origin;             // group 10 of BLOCK
    DxfPosition position;
};

// Where an entity stands in the file, which decides its owner when group 330 does not.
struct DxfContainer
{
    static constexpr int kModelSpace = -1;
    static constexpr int kPaperSpace = -2;
    // kModelSpace, kPaperSpace or the index of the block definition in DxfLoadPlan::blocks.
    int index = kModelSpace;
};

struct DxfPendingEntity
{
    DxfPendingObject pending;
    DxfContainer container;
    // For a block reference: the index of its block's name in DxfLoadPlan::insertNames; else -1.
    int insertName = -1;
};

// A named user coordinate system of the UCS table.
struct DxfNamedUcs
{
    std::wstring name;
    AcGePoint3d origin;
    AcGeVector3d xAxis = AcGeVector3d::kXAxis;
    AcGeVector3d yAxis = AcGeVector3d::kYAxis;
};

// The header variables the database takes.
struct DxfHeaderValues
{
    std::string acadVersion; // raw, without padding; empty when absent
    std::string codePage;
    std::optional<AcGePoint3d> ucsOrigin;
    std::optional<AcGeVector3d> ucsXAxis;
    std::optional<AcGeVector3d> ucsYAxis;
    DxfPosition ucsPosition;
    std::optional<AcGePoint3d> extMin;
    std::optional<AcGePoint3d> extMax;
    std::uint64_t handseed = 0;
    DxfPosition handseedPosition;
    bool tilemode = true;
    bool handling = false; // $HANDLING 1: an R12 file whose records carry handles
};

struct DxfLoadPlan
{
    // An R12 file without handles: no $HANDLING, no $HANDSEED and no entity carrying one. Its
    // objects are numbered in the order of the file, and a record this host wrote into it on
    // saving keeps the handle it names, so that saving never renumbers the drawing's entities.
    // Looks at every entity: ask once.
    bool declaresNoHandles() const
    {
        return header.acadVersion <= "AC1009" && !header.handling && header.handseed == 0 &&
               std::none_of(entities.begin(), entities.end(),
                            [](const DxfPendingEntity& entity)
                            { return entity.pending.handle != 0; });
    }

    DxfHeaderValues header;
    std::vector<DxfPendingTable> tables;
    std::vector<DxfPendingRecord> records;
    std::vector<DxfPendingBlock> blocks;
    // A deque: it grows without copying what it holds, and the loader frees it as it goes, so
    // that a large drawing never holds the plan and the loaded objects' bookkeeping twice over.
    std::deque<DxfPendingEntity> entities;
    std::vector<std::wstring> insertNames;
    std::vector<DxfNamedUcs> ucs;
    // The largest handle any record of the file carries (objects not loaded included).
    std::uint64_t maxHandle = 0;
    // Some record carries a handle: objects added later need handles in the file too.
    bool usesHandles = false;
};
