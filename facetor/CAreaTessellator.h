#pragma once
#include <array>
#include <vector>

#include "host/ge/AcGePoint2d.h"

// Triangles that cover an area bounded by closed loops in a plane, by GLU's tessellator
// (gluTess*): loops may be nested to any depth, touch or cross, and turn either way; a point lies
// in the area when it is enclosed by an odd number of loops (the rule of a hatch's normal style),
// so that an island in a hole is filled again. Intersections get new points.
class CAreaTessellator
{
  public:
    using Triangle = std::array<AcGePoint2d, 3>;

    // Adds one closed loop (its last point joins its first; a repeated first point at the end is
    // allowed). Loops of fewer than three points add nothing.
    void addLoop(std::vector<AcGePoint2d> loop);
    // The triangles, each turning counter-clockwise; empty when the loops enclose no area or GLU
    // reports an error.
    std::vector<Triangle> triangulate() const;

    bool empty() const { return m_loops.empty(); }

  private:
    std::vector<std::vector<AcGePoint2d>> m_loops;
};
