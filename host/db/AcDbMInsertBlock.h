#pragma once
#include "host/db/AcDbBlockReference.h"

// A block reference repeated in a grid of rows x columns, with the spacings measured in the
// reference's own turned frame (before scaling). Counts below 1 count as 1.
class AcDbMInsertBlock : public AcDbBlockReference
{
    ACDB_DECLARE_MEMBERS(AcDbMInsertBlock)

  public:
    Adesk::UInt16 columns() const { return m_columns; }
    Acad::ErrorStatus setColumns(Adesk::UInt16 count);
    Adesk::UInt16 rows() const { return m_rows; }
    Acad::ErrorStatus setRows(Adesk::UInt16 count);
    double columnSpacing() const { return m_columnSpacing; }
    Acad::ErrorStatus setColumnSpacing(double spacing);
    double rowSpacing() const { return m_rowSpacing; }
    Acad::ErrorStatus setRowSpacing(double spacing);

    // blockTransform() of the copy in `row` and `column` (0-based).
    AcGeMatrix3d blockTransformAt(int row, int column) const;
    // The union over all copies, computed from the grid's corners (so any count costs the same).
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

  private:
    Adesk::UInt16 m_columns = 1;
    Adesk::UInt16 m_rows = 1;
    double m_columnSpacing = 0.0;
    double m_rowSpacing = 0.0;
};
