#pragma once
#include <string>
#include <vector>

#include "host/db/AcDbEntity.h"
#include "host/ge/AcGePoint2d.h"
#include "host/ge/AcGeVector3d.h"

// A hatch: boundary loops in the object coordinates of its normal at its elevation, a pattern
// name and whether it is filled solid. A loop is a polyline (vertices with bulges) or a chain of
// edges: lines, circular and elliptical arcs and splines, as the file's boundary path data.
struct AcDbHatchData
{
    struct Edge
    {
        enum Type
        {
            kLine = 1,
            kCircularArc = 2,
            kEllipticArc = 3,
            kSpline = 4
        };
        Type type = kLine;
        // A line from `start` to `end`; an arc's or ellipse's centre in `start`.
        AcGePoint2d start, end;
        AcGePoint2d majorAxis; // an ellipse's major axis end, relative to the centre
        double radius = 0.0;   // an arc's radius, an ellipse's ratio of minor to major axis
        double startAngle = 0.0, endAngle = 0.0; // radians, as stored
        bool counterClockwise = true;
        // A spline edge.
        int degree = 3;
        std::vector<double> knots;
        std::vector<AcGePoint2d> controlPoints;
        std::vector<double> weights;
        std::vector<AcGePoint2d> fitPoints;
    };
    struct Vertex
    {
        AcGePoint2d point;
        double bulge = 0.0;
    };
    struct Loop
    {
        unsigned flags = 0; // group 92: 1 external, 2 polyline, 16 outermost
        bool isPolyline = false;
        std::vector<Vertex> vertices; // a polyline loop, always closed
        std::vector<Edge> edges;
    };
    std::vector<Loop> loops;
    std::wstring patternName;
    bool solidFill = false;
    double elevation = 0.0;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
};

class AcDbHatch : public AcDbEntity
{
    ACDB_DECLARE_MEMBERS(AcDbHatch)

  public:
    const AcDbHatchData& data() const { return m_data; }
    // The record to change; null (nothing recorded) unless the entity may be changed now.
    AcDbHatchData* dataForWrite() { return assertWriteEnabled() ? &m_data : nullptr; }

  private:
    AcDbHatchData m_data;
};
