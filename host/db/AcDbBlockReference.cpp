#include "host/db/AcDbBlockReference.h"

#include <algorithm>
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
        const bool cycle = std::find(t_blocksInProgress.begin(), t_blocksInProgress.end(), block) !=
                           t_blocksInProgress.end();
        m_entered = !cycle && t_blocksInProgress.size() < kMaxNesting;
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

  private:
    bool m_entered;
};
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
    BlockVisit visit(m_block);
    if (!visit.entered())
        return Acad::eInvalidExtents;
    AcDbExtents box;
    for (AcDbObjectId id : record->entityIds())
    {
        const auto* entity = AcDbEntity::cast(db->residentObject(id));
        AcDbExtents part;
        if (entity != nullptr && !entity->isErased() && entity->getGeomExtents(part) == Acad::eOk)
            box.addExt(part);
    }
    if (!box.isValid())
        return Acad::eInvalidExtents;
    box.transformBy(AcGeMatrix3d::translation(-record->origin().asVector()));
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
