#pragma once
#include <span>
#include <vector>

#include "host/ge/AcGePoint3d.h"
#include "host/rx/Adesk.h"

// A shell being built by a tessellator: points and a face list in the layout the stream hands over
// (per face its corner count, then that many 0-based point indices). Faces keep at least three
// distinct corners (A B A B has two); anything less adds nothing.
class CFacetShell
{
  public:
    // The index of the new point.
    Adesk::Int32 addPoint(const AcGePoint3d& point);
    // A face over existing points. Corners that repeat their predecessor (the last one compared
    // with the first as well) collapse; false, adding nothing, when fewer than three distinct
    // corners remain or an index is not a point of this shell.
    bool addFace(std::span<const Adesk::Int32> corners);
    // New points and a face over them, corners equal within the global point tolerance to their
    // predecessor collapsing as in addFace; false, adding nothing, when fewer than three distinct
    // corners remain.
    bool addPolygon(std::span<const AcGePoint3d> corners);

    // `corners` without the ones equal (global point tolerance) to their predecessor, the last one
    // compared with the first as well: the outline a face over them has. Empty when fewer than
    // three of them differ.
    static std::vector<AcGePoint3d> distinctOutline(std::span<const AcGePoint3d> corners);

    // Whether at least three of `corners` differ (global point tolerance): a face over fewer has
    // no area, whatever their order.
    static bool hasArea(std::span<const AcGePoint3d> corners);

    // Empty again, the memory kept for the next shell.
    void clear();

    const std::vector<AcGePoint3d>& points() const { return m_points; }
    const std::vector<Adesk::Int32>& faceList() const { return m_faceList; }
    unsigned long faceCount() const { return m_faceCount; }
    bool empty() const { return m_faceCount == 0; }

  private:
    std::vector<AcGePoint3d> m_points;
    std::vector<Adesk::Int32> m_faceList;
    unsigned long m_faceCount = 0;
};
