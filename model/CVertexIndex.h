#pragma once
#include <memory>

#include "host/ge/AcGePoint3d.h"
#include "host/rx/AcArray.h"

// The vertex merging of a mesh in linear time: finds the first stored vertex within the host's
// point tolerance of a new corner, exactly as a scan of the vertex list from index 0 would
// (AcGePoint3d::isEqualTo under AcGeContext::gTol): short lists by that scan, longer ones through
// a hash of grid cells.
//
// The index follows the vertex list it is handed: points appended to the list by other means are
// indexed on the next call, and a changed tolerance or a shortened list rebuilds it. Changing a
// stored point in place is not detected.
class CVertexIndex
{
  public:
    CVertexIndex();
    CVertexIndex(CVertexIndex&&) noexcept;
    CVertexIndex& operator=(CVertexIndex&&) noexcept;
    ~CVertexIndex();

    // The lowest index of `vertices` whose point equals `point`; when there is none, `point` is
    // appended and the new index returned. A point with a NaN or infinite coordinate equals
    // nothing and is always appended.
    int findOrAppend(AcArray<AcGePoint3d>& vertices, const AcGePoint3d& point);

    // Lists of at most this many vertices are scanned: the grid is built (and memory taken for
    // it) only when a list grows beyond, which most meshes, one or two faces each, never do.
    static constexpr int kScanLimit = 32;

  private:
    class Grid;
    static int findLinear(const AcArray<AcGePoint3d>& vertices, const AcGePoint3d& point);

    std::unique_ptr<Grid> m_grid; // null while the list is short enough to scan
};
