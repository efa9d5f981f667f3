#pragma once
#include <cstdint>
#include <vector>

#include "host/ge/AcGePoint3d.h"
#include "host/rx/AcArray.h"

// The vertex merging of a mesh in linear time: finds the first stored vertex within the host's
// point tolerance of a new corner, exactly as a scan of the vertex list from index 0 would
// (AcGePoint3d::isEqualTo under AcGeContext::gTol), through a hash of grid cells.
//
// The index follows the vertex list it is handed: points appended to the list by other means are
// indexed on the next call, and a changed tolerance or a shortened list rebuilds it. Changing a
// stored point in place is not detected.
class CVertexIndex
{
  public:
    CVertexIndex() = default;

    // The lowest index of `vertices` whose point equals `point`; when there is none, `point` is
    // appended and the new index returned. A point with a NaN or infinite coordinate equals
    // nothing and is always appended.
    int findOrAppend(AcArray<AcGePoint3d>& vertices, const AcGePoint3d& point);

  private:
    struct Key
    {
        std::int64_t cell[3];
        unsigned coarseAxes; // bit a set: cell[a] holds the coordinate's bits, not a grid cell
        bool operator==(const Key& other) const = default;
    };
    struct Slot
    {
        Key key;
        int head = -1; // first vertex of the cell, -1 for an empty slot
        int tail = -1;
    };
    // The keys one axis of a query visits: the cells first..last, or one coordinate's bits.
    struct AxisCells
    {
        std::int64_t first;
        std::int64_t last;
        bool coarse;
    };

    void rebuild(double tolerance);
    void catchUp(const AcArray<AcGePoint3d>& vertices);
    void insert(const AcGePoint3d& point, int index);
    int findLowest(const AcArray<AcGePoint3d>& vertices, const AcGePoint3d& point) const;
    int scanCell(const AcArray<AcGePoint3d>& vertices, const Key& key,
                 const AcGePoint3d& point) const;
    static int findLinear(const AcArray<AcGePoint3d>& vertices, const AcGePoint3d& point);

    std::int64_t cellOf(double x) const;
    bool axisKey(double x, std::int64_t& value) const;
    AxisCells axisCells(double x) const;
    Key keyOf(const AcGePoint3d& point) const;
    std::size_t slotOf(const Key& key) const;
    void grow();

    double m_tolerance = 0.0;
    bool m_built = false;
    bool m_linear = false;       // a tolerance for which no grid works: plain scan
    double m_reach = 0.0;        // the largest coordinate difference that can still compare equal
    double m_cellSize = 0.0;     // a power of two
    double m_cellsPerUnit = 0.0; // its inverse
    double m_fineLimit = 0.0;    // coordinates at least this large are keyed by their own value
    int m_indexed = 0;           // vertices [0, m_indexed) are in the table
    std::vector<Slot> m_slots;
    std::size_t m_used = 0;
    std::vector<int> m_next; // per vertex: the next vertex of its cell, -1 at the end
};
