#pragma once
#include "host/ge/AcGeMatrix3d.h"
#include "host/ge/AcGePoint3d.h"
#include "host/rx/AcadStatus.h"

// An axis-aligned box. A new box holds nothing: its minimum lies above its maximum until the
// first point is added.
class AcDbExtents
{
  public:
    AcDbExtents();
    AcDbExtents(const AcGePoint3d& minPoint, const AcGePoint3d& maxPoint);

    AcGePoint3d minPoint() const { return m_min; }
    AcGePoint3d maxPoint() const { return m_max; }
    // Sets both corners; eInvalidExtents (nothing changed) when `minPoint` exceeds `maxPoint` in a
    // coordinate.
    Acad::ErrorStatus set(const AcGePoint3d& minPoint, const AcGePoint3d& maxPoint);
    // Holds at least one point.
    bool isValid() const;

    void addPoint(const AcGePoint3d& point);
    // Grows to hold `other`; an empty `other` adds nothing.
    void addExt(const AcDbExtents& other);
    // The box of the eight transformed corners (which holds the transformed contents).
    void transformBy(const AcGeMatrix3d& matrix);
    // Adds the box moved by `offset`: the space swept by extruding the contents along it.
    void addExtruded(const AcGeVector3d& offset);

  private:
    AcGePoint3d m_min;
    AcGePoint3d m_max;
};
