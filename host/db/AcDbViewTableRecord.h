#pragma once
#include "host/db/AcDbAbstractViewTableRecord.h"

// A named view of the drawing.
class AcDbViewTableRecord : public AcDbAbstractViewTableRecord
{
    ACDB_DECLARE_MEMBERS(AcDbViewTableRecord)

  public:
    // Saved in paper space (bit 1 of the file's flags).
    bool isPaperspaceView() const { return m_paperspace; }
    Acad::ErrorStatus setIsPaperspaceView(bool paperspace);

  private:
    bool m_paperspace = false;
};
