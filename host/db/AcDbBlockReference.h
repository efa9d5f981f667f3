#pragma once
#include <memory>
#include <vector>

#include "host/db/AcDbEntity.h"
#include "host/ge/AcGeMatrix3d.h"
#include "host/ge/AcGePoint3d.h"
#include "host/ge/AcGeScale3d.h"
#include "host/ge/AcGeVector3d.h"

class AcDbAttribute;

// A placed copy of a block: the block's contents, taken relative to its origin, scaled, turned by
// rotation radians about the normal, and moved to position (world coordinates; the file's insertion
// point is in object coordinates and the reader converts it).
class AcDbBlockReference : public AcDbEntity
{
    ACDB_DECLARE_MEMBERS(AcDbBlockReference)

  public:
    AcDbBlockReference() = default;
    AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord);

    // The block shown. The setters need a write open.
    AcDbObjectId blockTableRecord() const { return m_block; }
    Acad::ErrorStatus setBlockTableRecord(AcDbObjectId block);
    AcGePoint3d position() const { return m_position; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& position);
    AcGeScale3d scaleFactors() const { return m_scale; }
    Acad::ErrorStatus setScaleFactors(const AcGeScale3d& scale);
    double rotation() const { return m_rotation; }
    Acad::ErrorStatus setRotation(double angle);
    AcGeVector3d normal() const { return m_normal; }
    // eInvalidInput for a zero vector.
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);

    // From block coordinates to world coordinates:
    // translation(position) · planeToWorld(normal) · rotation about Z · scaling ·
    // translation(-origin).
    AcGeMatrix3d blockTransform() const;

    // The union of the extents of the block's entities under blockTransform (each entity's box
    // transformed, so a turned block's box may be larger than its contents). A block that refers to
    // itself, directly or through others, adds nothing at the repeated level.
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

    // The attribute values that follow the reference in the file, in their order. They belong to
    // the reference alone: no space or block holds them.
    const std::vector<std::shared_ptr<AcDbAttribute>>& attributes() const { return m_attributes; }
    void appendAttribute(std::shared_ptr<AcDbAttribute> attribute)
    {
        m_attributes.push_back(std::move(attribute));
    }

  protected:
    // The extents of the block's contents in block coordinates, relative to its origin (before
    // scale).
    Acad::ErrorStatus blockExtents(AcDbExtents& extents) const;
    // planeToWorld(normal) · rotation about Z: the frame in which scaled contents and array offsets
    // lie.
    AcGeMatrix3d orientation() const;

  private:
    AcDbObjectId m_block;
    AcGePoint3d m_position;
    AcGeScale3d m_scale;
    double m_rotation = 0.0;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    std::vector<std::shared_ptr<AcDbAttribute>> m_attributes;
};
