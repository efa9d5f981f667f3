#pragma once
#include <cstdint>
#include <vector>

#include "host/ge/AcGePoint3d.h"

struct GLUtesselator;

// Cuts one planar, possibly non-convex face into triangles with GLU's tessellator (the odd
// winding rule, as a face outline is read). The triangles name the face's own corners only: a
// face whose outline crosses itself, which would need new points, is refused.
class FaceTessellator
{
  public:
    FaceTessellator();
    ~FaceTessellator();
    FaceTessellator(const FaceTessellator&) = delete;
    FaceTessellator& operator=(const FaceTessellator&) = delete;

    // Appends to `triangles` three corner positions (0..points.size()-1) per triangle. False, and
    // `triangles` as it was, when the tessellator failed, needed a new point, or did not give
    // points.size()-2 triangles.
    bool tessellate(const std::vector<AcGePoint3d>& points, const double normal[3],
                    std::vector<std::uint32_t>& triangles);

  private:
    GLUtesselator* m_tess = nullptr;
};
