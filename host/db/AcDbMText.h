#pragma once
#include <string>

#include "host/db/AcDbEntity.h"
#include "host/ge/AcGePoint3d.h"
#include "host/ge/AcGeVector3d.h"

// A paragraph text: its contents with their formatting codes, its insertion point and reading
// direction in world coordinates, its plane's normal, text height, the width of its column,
// where it is attached to the insertion point (1 top left to 9 bottom right) and its line spacing
// factor.
struct AcDbMTextData
{
    AcGePoint3d location;
    AcGeVector3d direction = AcGeVector3d::kXAxis;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    double height = 0.0;
    double width = 0.0;
    int attachment = 1;
    double lineSpacingFactor = 1.0;
    std::wstring contents;
};

class AcDbMText : public AcDbEntity
{
    ACDB_DECLARE_MEMBERS(AcDbMText)

  public:
    const AcDbMTextData& data() const { return m_data; }
    // The record to change; null (nothing recorded) unless the entity may be changed now.
    AcDbMTextData* dataForWrite() { return assertWriteEnabled() ? &m_data : nullptr; }

  private:
    AcDbMTextData m_data;
};
