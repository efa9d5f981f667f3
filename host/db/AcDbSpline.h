#pragma once
#include <vector>

#include "host/db/AcDbCurve.h"
#include "host/ge/AcGePoint3d.h"

// A B-spline in world coordinates: its degree, knots, control points with their weights (empty
// when all are 1), and the fit points it was drawn through (a spline saved with fit points only
// has no control points).
struct AcDbSplineData
{
    int degree = 3;
    bool closed = false;
    std::vector<double> knots;
    std::vector<AcGePoint3d> controlPoints;
    std::vector<double> weights;
    std::vector<AcGePoint3d> fitPoints;
};

class AcDbSpline : public AcDbCurve
{
    ACDB_DECLARE_MEMBERS(AcDbSpline)

  public:
    const AcDbSplineData& data() const { return m_data; }
    // The record to change; null (nothing recorded) unless the entity may be changed now.
    AcDbSplineData* dataForWrite() { return assertWriteEnabled() ? &m_data : nullptr; }

  private:
    AcDbSplineData m_data;
};
