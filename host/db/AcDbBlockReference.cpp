#include "host/db/AcDbBlockReference.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/db/AcDbBlockTableRecord.h"
#include "host/db/AcDbDatabase.h"

namespace
{
// Blocks being measured on this thread, outermost first: a block met again is a cycle in the
// drawing (a damaged file), and the depth bound stops pathological but acyclic nesting.
thread_local std::vector<AcDbObjectId> t_blocksInProgress;
constexpr std::size_t kMaxNesting = 64;

class BlockVisit
{
  public:
    explicit BlockVisit(AcDbObjectId block)
    {
        m_cycle = std::find(t_blocksInProgress.begin(), t_blocksInProgress.end(), block) !=
                  t_blocksInProgress.end();
        m_entered = !m_cycle && t_blocksInProgress.size() < kMaxNesting;
        if (m_entered)
            t_blocksInProgress.push_back(block);
    }
    ~BlockVisit()
    {
        if (m_entered)
            t_blocksInProgress.pop_back();
    }
    BlockVisit(const BlockVisit&) = delete;
    BlockVisit& operator=(const BlockVisit&) = delete;
    bool entered() const { return m_entered; }
    bool cycle() const { return m_cycle; }

  private:
    bool m_entered;
    bool m_cycle;
};

struct BlockExtentsKey
{
    AcDbObjectId block;
    std::size_t depthLeft;
    bool operator==(const BlockExtentsKey&) const = default;
};

struct BlockExtentsKeyHash
{
    std::size_t operator()(const BlockExtentsKey& key) const
    {
        return std::hash<AcDbObjectId>()(key.block) * 131 + key.depthLeft;
    }
};

struct BlockExtentsEntry
{
    AcDbExtents box; // invalid: the block has no extents at that depth
    bool cycleCut = false;
    std::uint64_t generation = 0;
};

// Boxes of blocks measured on this thread, kept while their database stays unchanged.
struct BlockExtentsCache
{
    std::int64_t serial = -1;
    std::uint64_t changeCount = 0;
    // Counts the outermost measurements, for boxes cut short by a cycle.
    std::uint64_t generation = 0;
    std::unordered_map<BlockExtentsKey, BlockExtentsEntry, BlockExtentsKeyHash> entries;
};

// Set while a measurement met a block that contains itself.
thread_local bool t_cycleCut = false;

BlockExtentsCache& blockExtentsCache(const AcDbDatabase& db, bool outermost)
{
    thread_local BlockExtentsCache cache;
    if (cache.serial != db.serial() || cache.changeCount != db.changeCount())
    {
        cache.entries.clear();
        cache.serial = db.serial();
        cache.changeCount = db.changeCount();
    }
    if (outermost)
    {
        ++cache.generation;
        t_cycleCut = false;
    }
    return cache;
}
} // namespace

AcDbBlockReference::AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord)
    : m_block(blockTableRecord), m_position(position)
{
}

Acad::ErrorStatus AcDbBlockReference::setBlockTableRecord(AcDbObjectId block)
{
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    m_block = block;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setPosition(const AcGePoint3d& position)
{
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    m_position = position;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setScaleFactors(const AcGeScale3d& scale)
{
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    m_scale = scale;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setRotation(double angle)
{
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    m_rotation = angle;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setNormal(const AcGeVector3d& normal)
{
    if (normal.isZeroLength())
        return Acad::eInvalidInput;
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    m_normal = normal.normal();
    return Acad::eOk;
}

AcGeMatrix3d AcDbBlockReference::orientation() const
{
    return AcGeMatrix3d::planeToWorld(m_normal) *
           AcGeMatrix3d::rotation(m_rotation, AcGeVector3d::kZAxis);
}

AcGeMatrix3d AcDbBlockReference::blockTransform() const
{
    AcGePoint3d origin;
    if (AcDbDatabase* db = m_block.database())
        if (const auto* record = AcDbBlockTableRecord::cast(db->residentObject(m_block)))
            origin = record->origin();
    AcGeMatrix3d scale;
    m_scale.getMatrix(scale);
    return AcGeMatrix3d::translation(m_position.asVector()) * orientation() * scale *
           AcGeMatrix3d::translation(-origin.asVector());
}

Acad::ErrorStatus AcDbBlockReference::blockExtents(AcDbExtents& extents) const
{
    AcDbDatabase* db = m_block.database();
    const auto* record = db ? AcDbBlockTableRecord::cast(db->residentObject(m_block)) : nullptr;
    if (record == nullptr)
        return Acad::eInvalidExtents;
    const bool outermost = t_blocksInProgress.empty();
    BlockExtentsCache& cache = blockExtentsCache(*db, outermost);
    // What a block's box holds depends on how much nesting is left below it; with that in the
    // key a block inserted many times, directly or through other blocks, is measured once per
    // level it appears at instead of once per path (2^32 paths for 32 blocks each inserting the
    // one before twice).
    const std::size_t depthLeft = kMaxNesting - std::min(kMaxNesting, t_blocksInProgress.size());
    const BlockExtentsKey key{m_block, depthLeft};
    if (const auto known = cache.entries.find(key);
        known != cache.entries.end() &&
        (!known->second.cycleCut || known->second.generation == cache.generation))
    {
        t_cycleCut = t_cycleCut || known->second.cycleCut;
        if (!known->second.box.isValid())
            return Acad::eInvalidExtents;
        extents = known->second.box;
        return Acad::eOk;
    }
    const bool cutAbove = std::exchange(t_cycleCut, false);
    AcDbExtents box;
    {
        BlockVisit visit(m_block);
        if (visit.entered())
            for (AcDbObjectId id : record->entityIds())
            {
                const auto* entity = AcDbEntity::cast(db->residentObject(id));
                AcDbExtents part;
                if (entity != nullptr && !entity->isErased() &&
                    entity->getGeomExtents(part) == Acad::eOk)
                    box.addExt(part);
            }
        else
            t_cycleCut = t_cycleCut || visit.cycle();
    }
    if (box.isValid())
        box.transformBy(AcGeMatrix3d::translation(-record->origin().asVector()));
    // A box cut short by a cycle depends on the path it was reached by: it is reused only within
    // the measurement it was made in.
    cache.entries[key] = {box, t_cycleCut, cache.generation};
    t_cycleCut = t_cycleCut || cutAbove;
    if (!box.isValid())
        return Acad::eInvalidExtents;
    extents = box;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::getGeomExtents(AcDbExtents& extents) const
{
    AcDbExtents box;
    if (Acad::ErrorStatus status = blockExtents(box); status != Acad::eOk)
        return status;
    AcGeMatrix3d scale;
    m_scale.getMatrix(scale);
    box.transformBy(AcGeMatrix3d::translation(m_position.asVector()) * orientation() * scale);
    extents = box;
    return Acad::eOk;
}
