#pragma once
#include <vector>

#include "host/ge/AcGePoint3d.h"
#include "host/rx/Adesk.h"

// A grid being built by a tessellator: rows x columns points stored row by row, whose faces are the
// quadrilaterals between neighbouring rows and columns ((rows - 1) x (columns - 1) of them).
class CFacetGrid
{
  public:
    // All points at the origin until set.
    CFacetGrid(Adesk::UInt32 rows, Adesk::UInt32 columns)
        : m_rows(rows), m_columns(columns), m_points(static_cast<std::size_t>(rows) * columns)
    {
    }

    Adesk::UInt32 rows() const { return m_rows; }
    Adesk::UInt32 columns() const { return m_columns; }
    // Point (row, column); both below their counts.
    AcGePoint3d& at(Adesk::UInt32 row, Adesk::UInt32 column)
    {
        return m_points[static_cast<std::size_t>(row) * m_columns + column];
    }
    const AcGePoint3d& at(Adesk::UInt32 row, Adesk::UInt32 column) const
    {
        return m_points[static_cast<std::size_t>(row) * m_columns + column];
    }
    const std::vector<AcGePoint3d>& points() const { return m_points; }
    // Faces the grid has; 0 below two rows or two columns.
    unsigned long faceCount() const
    {
        return m_rows < 2 || m_columns < 2
                   ? 0ul
                   : static_cast<unsigned long>(m_rows - 1) * (m_columns - 1);
    }

  private:
    Adesk::UInt32 m_rows;
    Adesk::UInt32 m_columns;
    std::vector<AcGePoint3d> m_points;
};
