// Block references: the entities of the block, streamed through the virtual stream() once per copy,
// under the copy's transform and with the reference's colour and layer for BYBLOCK and layer "0".
#include <algorithm>
#include <cstdint>

#include "facetor/CstStreamAcad.h"
#include "facetor/EntityPlace.h"
#include "host/db/AcDbBlockReference.h"
#include "host/db/AcDbBlockTableRecord.h"
#include "host/db/AcDbMInsertBlock.h"
#include "host/win/QuotedText.h"

namespace
{
// Nesting deeper than any drawing needs; a chain this long is damage, and the bound keeps the
// stack and the number of read opens of one object small.
constexpr std::size_t kMaxBlockDepth = 64;
// Entities streamed inside the block references of one top-level entity. Arrays of arrays multiply
// quickly; past this the export would run for hours and produce a file no viewer opens.
constexpr unsigned long kMaxNestedEntities = 1000000;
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

bool CstStreamAcad::streamBlockReference(AcDbBlockReference* reference, int color,
                                         std::wstring_view layerName, int mode)
{
    // A copy: the view may point into the block level list, which the copies below grow.
    const std::wstring layer(layerName);
    const AcDbObjectId blockId = reference->blockTableRecord();
    std::wstring name;
    std::vector<AcDbObjectId> ids;
    if (!blockContents(blockId, name, ids))
    {
        reportProblem(entityPlace(*reference) + L": the block it shows cannot be read; left out");
        return false;
    }
    for (const BlockLevel& level : m_levels)
        if (level.block == blockId)
        {
            reportProblem(entityPlace(*reference) + L": block " + quotedWide(name) +
                          L" contains itself; the repeated reference is left out");
            return false;
        }
    if (m_levels.size() >= kMaxBlockDepth)
    {
        reportProblem(entityPlace(*reference) + L": blocks nested more than " +
                      std::to_wstring(kMaxBlockDepth) + L" deep; block " + quotedWide(name) +
                      L" is left out");
        return false;
    }

    const auto* array = dynamic_cast<const AcDbMInsertBlock*>(reference);
    const std::uint64_t rows = array ? std::max<std::uint64_t>(array->rows(), 1) : 1;
    const std::uint64_t columns = array ? std::max<std::uint64_t>(array->columns(), 1) : 1;
    std::uint64_t rowsKept = rows, columnsKept = columns;
    bool complete = true;
    if (rows * columns > kMaxArrayCopies)
    {
        // Whole rows, as many as the bound allows, so that what is exported is still a regular
        // array.
        columnsKept = std::min(columns, kMaxArrayCopies);
        rowsKept = std::max<std::uint64_t>(1, kMaxArrayCopies / columnsKept);
        reportProblem(entityPlace(*reference) + L": an array of " + std::to_wstring(rows) + L" x " +
                      std::to_wstring(columns) + L" copies exceeds the limit of " +
                      std::to_wstring(kMaxArrayCopies) + L"; only the first " +
                      std::to_wstring(rowsKept) + L" x " + std::to_wstring(columnsKept) +
                      L" are exported");
        complete = false;
    }

    const AcGeMatrix3d parent = m_levels.empty() ? AcGeMatrix3d() : m_levels.back().blockToWorld;
    const AcGeMatrix3d first = parent * reference->blockTransform();
    // Copies differ by the array's spacings, taken in the reference's turned frame (unscaled).
    const AcGeMatrix3d turned = parent * AcGeMatrix3d::planeToWorld(reference->normal()) *
                                AcGeMatrix3d::rotation(reference->rotation(), AcGeVector3d::kZAxis);
    for (std::uint64_t r = 0; r < rowsKept; ++r)
        for (std::uint64_t c = 0; c < columnsKept; ++c)
        {
            AcGeMatrix3d copy = first;
            if (array != nullptr)
            {
                const AcGeVector3d spacing(static_cast<double>(c) * array->columnSpacing(),
                                           static_cast<double>(r) * array->rowSpacing(), 0.0);
                copy.preMultBy(AcGeMatrix3d::translation(turned * spacing));
            }
            const BlockLevel level{copy, color, layer, blockId};
            complete = streamBlockCopy(ids, level, mode) && complete;
            if (!budgetLeft(reference))
                return false;
        }
    return complete;
}

bool CstStreamAcad::streamBlockCopy(const std::vector<AcDbObjectId>& entityIds,
                                    const BlockLevel& level, int mode)
{
    m_levels.push_back(level);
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
            reportProblem(L"an entity of handle " + id.handle().text() +
                          L" in a block cannot be read; left out");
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
