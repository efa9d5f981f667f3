#pragma once
#include "host/db/AcDbAbstractViewTableRecord.h"
#include "host/ge/AcGePoint2d.h"

// A tiled viewport of model space. The viewport the user works in is named "*Active".
class AcDbViewportTableRecord : public AcDbAbstractViewTableRecord
{
    ACDB_DECLARE_MEMBERS(AcDbViewportTableRecord)

  public:
    // The viewport's area on the screen, in fractions of the drawing window (0 to 1).
    AcGePoint2d lowerLeftCorner() const { return m_lowerLeft; }
    Acad::ErrorStatus setLowerLeftCorner(const AcGePoint2d& corner);
    AcGePoint2d upperRightCorner() const { return m_upperRight; }
    Acad::ErrorStatus setUpperRightCorner(const AcGePoint2d& corner);

  private:
    AcGePoint2d m_lowerLeft{0.0, 0.0};
    AcGePoint2d m_upperRight{1.0, 1.0};
};
