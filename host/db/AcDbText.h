#pragma once
#include <string>

#include "host/db/AcDbEntity.h"
#include "host/ge/AcGePoint3d.h"
#include "host/ge/AcGeVector3d.h"

// A line of text. Points in world coordinates; angles in radians; `horizontalMode` and
// `verticalMode` as the file's groups 72 and 73 (0 left and baseline).
struct AcDbTextData
{
    AcGePoint3d position;
    AcGePoint3d alignmentPoint;
    double height = 0.0;
    double rotation = 0.0;
    double widthFactor = 1.0;
    double oblique = 0.0;
    std::wstring textString;
    int horizontalMode = 0;
    int verticalMode = 0;
    double thickness = 0.0;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
};

class AcDbText : public AcDbEntity
{
    ACDB_DECLARE_MEMBERS(AcDbText)

  public:
    const AcDbTextData& data() const { return m_data; }
    // The record to change; null (nothing recorded) unless the entity may be changed now.
    AcDbTextData* dataForWrite() { return assertWriteEnabled() ? &m_data : nullptr; }

  private:
    AcDbTextData m_data;
};
