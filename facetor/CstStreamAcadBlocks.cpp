// Block references: the entities of the block, streamed through the virtual stream() once per copy,
// under the copy's transform and with the reference's colour and layer for BYBLOCK and layer "0".
#include <algorithm>
#include <cstdint>
#include <memory>

#include "facetor/CstStreamAcad.h"
#include "facetor/EntityPlace.h"
#include "host/db/AcDbBlockReference.h"
#include "host/db/AcDbBlockTableRecord.h"
#include "host/db/AcDbMInsertBlock.h"
#include "host/win/Process.h"
#include "host/win/QuotedText.h"

namespace
{
// Nesting deeper than any drawing needs; a chain this long is damage, and the bound keeps the
// stack and the number of read opens of one object small.
constexpr std::size_t kMaxBlockDepth = 64;
// Entities streamed inside the block references of one top-level entity. Arrays of arrays multiply
// quickly; past this the export would run for hours and produce a file no viewer opens.
constexpr unsigned long kMaxNestedEntities = 1000000;
// Stack the work below one more block level may need at most (the tessellators, the receiver's
// mesh capture, a message), with room for a sanitizer's larger frames. A walk that would leave
// less stops there with a message instead of running out: how deep blocks may nest never depends
// on the stack the program was given.
constexpr std::uintptr_t kStackReserveBytes = 32 * 1024;
// Copies of one block array. The file allows 65535 x 65535.
constexpr std::uint64_t kMaxArrayCopies = 100000;

// The ids of the block's entities (erased ones left out), read while the block is open.
bool blockContents(AcDbObjectId blockId, std::wstring& name, std::vector<AcDbObjectId>& ids)
{
    AcDbBlockTableRecord* record = nullptr;
    if (acdbOpenObject(record, blockId, AcDb::kForRead) != Acad::eOk)
        return false;
    name = record->name();
    AcDbBlockTableRecordIterator* iterator = nullptr;
    if (record->newIterator(iterator) == Acad::eOk)
    {
        for (; !iterator->done(); iterator->step())
        {
            AcDbObjectId id;
            if (iterator->getEntityId(id) == Acad::eOk)
                ids.push_back(id);
        }
        delete iterator;
    }
    record->close();
    return true;
}

// Whether the calling thread's stack has kStackReserveBytes left below the current frame.
bool stackRoomLeft()
{
    ULONG_PTR low = 0;
    GetCurrentThreadStackLimits(&low, nullptr);
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    return low == 0 || here < low || here - low >= kStackReserveBytes;
}

// Ends the read open of an object however its streaming ends.
struct OpenObject
{
    AcDbObject* object = nullptr;
    ~OpenObject()
    {
        if (object != nullptr)
            object->close();
    }
};
} // namespace

// What one block reference's walk needs while its copies are streamed. It lives on the heap, so
// that a level of nesting costs the call stack only a few small frames: the walk's safety does
// not depend on the stack's size (64 levels fit a stack of some tens of kilobytes, sanitizers
// included).
struct CstStreamAcad::BlockWalk
{
    std::wstring layer; // a copy: the caller's view may point into the block level list
    std::wstring name;
    std::vector<AcDbObjectId> ids;
    AcDbObjectId blockId;
    int color = 7;
    const AcDbMInsertBlock* array = nullptr;
    std::uint64_t rowsKept = 1, columnsKept = 1;
    AcGeMatrix3d first;
    AcGeMatrix3d turned;
    bool complete = true;
};

bool CstStreamAcad::streamBlockReference(AcDbBlockReference* reference, int color,
                                         std::wstring_view layerName, int mode)
{
    const auto walk = std::make_unique<BlockWalk>();
    if (!beginBlockWalk(*reference, color, layerName, *walk))
        return false;
    for (std::uint64_t r = 0; r < walk->rowsKept; ++r)
        for (std::uint64_t c = 0; c < walk->columnsKept; ++c)
        {
            enterBlockCopy(*walk, r, c);
            walk->complete = streamBlockCopy(walk->ids, mode) && walk->complete;
            if (!budgetLeft(reference))
                return false;
        }
    return walk->complete;
}

bool CstStreamAcad::beginBlockWalk(const AcDbBlockReference& reference, int color,
                                   std::wstring_view layerName, BlockWalk& walk)
{
    walk.layer = layerName;
    walk.color = color;
    walk.blockId = reference.blockTableRecord();
    if (!blockContents(walk.blockId, walk.name, walk.ids))
    {
        reportProblem(entityPlace(reference) + L": the block it shows cannot be read; left out");
        return false;
    }
    for (const BlockLevel& level : m_levels)
        if (level.block == walk.blockId)
        {
            reportProblem(entityPlace(reference) + L": block " + quotedWide(walk.name) +
                          L" contains itself; the repeated reference is left out");
            return false;
        }
    if (!stackRoomLeft())
    {
        reportProblem(entityPlace(reference) + L": blocks nested " +
                      std::to_wstring(m_levels.size() + 1) +
                      L" deep exceed the room this program has to follow them; block " +
                      quotedWide(walk.name) + L" is left out");
        return false;
    }
    if (m_levels.size() >= kMaxBlockDepth)
    {
        reportProblem(entityPlace(reference) + L": blocks nested more than " +
                      std::to_wstring(kMaxBlockDepth) + L" deep; block " + quotedWide(walk.name) +
                      L" is left out");
        return false;
    }

    walk.array = dynamic_cast<const AcDbMInsertBlock*>(&reference);
    const std::uint64_t rows = walk.array ? std::max<std::uint64_t>(walk.array->rows(), 1) : 1;
    const std::uint64_t columns =
        walk.array ? std::max<std::uint64_t>(walk.array->columns(), 1) : 1;
    walk.rowsKept = rows;
    walk.columnsKept = columns;
    if (rows * columns > kMaxArrayCopies)
    {
        // Whole rows, as many as the bound allows, so that what is exported is still a regular
        // array.
        walk.columnsKept = std::min(columns, kMaxArrayCopies);
        walk.rowsKept = std::max<std::uint64_t>(1, kMaxArrayCopies / walk.columnsKept);
        reportProblem(entityPlace(reference) + L": an array of " + std::to_wstring(rows) + L" x " +
                      std::to_wstring(columns) + L" copies exceeds the limit of " +
                      std::to_wstring(kMaxArrayCopies) + L"; only the first " +
                      std::to_wstring(walk.rowsKept) + L" x " + std::to_wstring(walk.columnsKept) +
                      L" are exported");
        walk.complete = false;
    }

    const AcGeMatrix3d parent = m_levels.empty() ? AcGeMatrix3d() : m_levels.back().blockToWorld;
    walk.first = parent * reference.blockTransform();
    // Copies differ by the array's spacings, taken in the reference's turned frame (unscaled).
    walk.turned = parent * AcGeMatrix3d::planeToWorld(reference.normal()) *
                  AcGeMatrix3d::rotation(reference.rotation(), AcGeVector3d::kZAxis);
    return true;
}

void CstStreamAcad::enterBlockCopy(const BlockWalk& walk, std::uint64_t row, std::uint64_t column)
{
    AcGeMatrix3d copy = walk.first;
    if (walk.array != nullptr)
    {
        const AcGeVector3d spacing(static_cast<double>(column) * walk.array->columnSpacing(),
                                   static_cast<double>(row) * walk.array->rowSpacing(), 0.0);
        copy.preMultBy(AcGeMatrix3d::translation(walk.turned * spacing));
    }
    m_levels.push_back({copy, walk.color, walk.layer, walk.blockId});
}

bool CstStreamAcad::streamBlockCopy(const std::vector<AcDbObjectId>& entityIds, int mode)
{
    struct Leave
    {
        std::vector<BlockLevel>& levels;
        ~Leave() { levels.pop_back(); }
    } leave{m_levels};
    bool complete = true;
    for (AcDbObjectId id : entityIds)
    {
        ++m_nestedVisits;
        if (m_nestedVisits > kMaxNestedEntities)
            return false;
        // Opened as an object and checked with the language's cast: the host's entity open checks
        // the class through its dictionary, the larger part of the cost of a nested entity.
        OpenObject open;
        const Acad::ErrorStatus status = acdbOpenAcDbObject(open.object, id, AcDb::kForRead);
        if (status == Acad::eWasErased)
            continue;
        if (status != Acad::eOk)
        {
            reportUnreadableEntity(id);
            complete = false;
            continue;
        }
        auto* entity = dynamic_cast<AcDbEntity*>(open.object);
        if (entity == nullptr)
            continue;
        complete = stream(entity, mode) && complete;
    }
    return complete;
}

void CstStreamAcad::reportUnreadableEntity(AcDbObjectId id)
{
    reportProblem(L"an entity of handle " + id.handle().text() +
                  L" in a block cannot be read; left out");
}

bool CstStreamAcad::budgetLeft(const AcDbEntity* reference)
{
    if (m_nestedVisits <= kMaxNestedEntities)
        return true;
    if (!m_budgetReported)
    {
        reportProblem(entityPlace(*reference) + L": more than " +
                      std::to_wstring(kMaxNestedEntities) +
                      L" entities inside its blocks; the rest is left out");
        m_budgetReported = true;
    }
    return false;
}
