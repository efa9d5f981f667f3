#include "model/CVertexIndex.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "host/ge/AcGeTol.h"

namespace
{
// Points closer than this compare equal whatever the tolerance: the squares of their coordinate
// differences underflow to zero. The grid never reaches less far.
constexpr double kSmallestReach = 1e-150;
// Room for the rounding of the distance and of the margin itself.
constexpr double kReachSlack = 1.0 + 0x1p-19;
// Cells at least this many reaches wide: a query range then mostly fits in one cell per axis,
// and never spans more than two.
constexpr double kCellReaches = 32.0;

// The distances from x to its neighbouring doubles, the smaller and the larger (they differ only
// at a power of two). x is finite.
void spacings(double x, double& smaller, double& larger)
{
    const double magnitude = std::fabs(x);
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const double up = std::bit_cast<double>(bits + 1) - magnitude; // infinite beyond the largest
    const double down = bits == 0 ? up : magnitude - std::bit_cast<double>(bits - 1);
    smaller = std::min(up, down);
    larger = std::max(up, down);
}

bool isFinite(const AcGePoint3d& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

std::uint64_t hashOf(const std::int64_t cell[3], unsigned coarseAxes)
{
    std::uint64_t h = static_cast<std::uint64_t>(cell[0]) * 0x9E3779B97F4A7C15ULL;
    h += static_cast<std::uint64_t>(cell[1]) * 0xC2B2AE3D27D4EB4FULL;
    h += static_cast<std::uint64_t>(cell[2]) * 0x165667B19E3779F9ULL;
    h += coarseAxes;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 32;
    return h;
}
} // namespace

// The hash of grid cells, for lists too long to scan.
class CVertexIndex::Grid
{
  public:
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

// Why the grid finds every point the scan would: two points compare equal only when each
// coordinate difference, as computed, is at most the tolerance (the computed distance is never
// below a computed coordinate difference). A query therefore visits, on each axis, the cells of
// [x - margin, x + margin], margin being the reach plus the rounding of the subtraction; cell
// numbers are monotone in the coordinate, so the cell of every possible match lies in that range.
// Where the doubles around x are farther apart than the reach, only x itself can match and its
// own cell is visited. That holds for every coordinate beyond 2^53 reaches, so the range never
// gets near the coordinates of 2^52 cells and more, which are keyed by their own bits: cell
// numbers stay exact, and huge coordinates spread over the table instead of piling up in one
// clamped cell.

void CVertexIndex::Grid::rebuild(double tolerance)
{
    m_tolerance = tolerance;
    m_built = true;
    m_reach = std::max(tolerance, kSmallestReach);
    // A power of two, so that scaling by it is exact. Cells are shifted by half a cell so that
    // round coordinates (whole numbers, halves, tenths...) lie inside a cell, not on its border,
    // and a query near them visits one cell per axis instead of two.
    int exponent = 0;
    std::frexp(kCellReaches * m_reach, &exponent);
    m_cellSize = std::ldexp(1.0, exponent);
    m_cellsPerUnit = std::ldexp(1.0, -exponent);
    m_fineLimit = std::ldexp(m_cellSize, 52);
    m_linear = !std::isfinite(tolerance) || !std::isfinite(kCellReaches * m_reach) ||
               !std::isfinite(m_fineLimit);
    m_indexed = 0;
    m_slots.clear();
    m_used = 0;
    m_next.clear();
}

void CVertexIndex::Grid::catchUp(const AcArray<AcGePoint3d>& vertices)
{
    if (vertices.length() < m_indexed)
        rebuild(m_tolerance);
    if (!m_linear)
        for (int i = m_indexed; i < vertices.length(); ++i)
            insert(vertices[i], i);
    m_indexed = vertices.length();
}

std::int64_t CVertexIndex::Grid::cellOf(double x) const
{
    // |x| stays below the fine limit plus a few reaches, so the cell number is below 2^52 + 1:
    // exact as a double and as an integer. Truncation, then one step down, is floor.
    const double q = x * m_cellsPerUnit + 0.5;
    const auto cell = static_cast<std::int64_t>(q);
    return q < static_cast<double>(cell) ? cell - 1 : cell;
}

bool CVertexIndex::Grid::axisKey(double x, std::int64_t& value) const
{
    if (std::fabs(x) < m_fineLimit)
    {
        value = cellOf(x); // -0 and 0 get the same cell, as they compare equal
        return false;
    }
    value = std::bit_cast<std::int64_t>(x);
    return true;
}

CVertexIndex::Grid::Key CVertexIndex::Grid::keyOf(const AcGePoint3d& point) const
{
    Key key{};
    const double coordinates[3] = {point.x, point.y, point.z};
    for (int a = 0; a < 3; ++a)
        if (axisKey(coordinates[a], key.cell[a]))
            key.coarseAxes |= 1u << a;
    return key;
}

CVertexIndex::Grid::AxisCells CVertexIndex::Grid::axisCells(double x) const
{
    double smaller = 0, larger = 0;
    spacings(x, smaller, larger);
    if (std::fabs(x) >= m_fineLimit || smaller > m_reach)
    {
        std::int64_t value = 0;
        const bool coarse = axisKey(x, value);
        return {value, value, coarse};
    }
    const double margin = m_reach * kReachSlack + larger;
    return {cellOf(x - margin), cellOf(x + margin), false};
}

std::size_t CVertexIndex::Grid::slotOf(const Key& key) const
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = static_cast<std::size_t>(hashOf(key.cell, key.coarseAxes)) & mask;
    while (m_slots[slot].head != -1 && !(m_slots[slot].key == key))
        slot = (slot + 1) & mask;
    return slot;
}

void CVertexIndex::Grid::grow()
{
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    for (const Slot& s : old)
        if (s.head != -1)
            m_slots[slotOf(s.key)] = s;
}

void CVertexIndex::Grid::insert(const AcGePoint3d& point, int index)
{
    m_next.resize(static_cast<std::size_t>(index) + 1, -1);
    if (!isFinite(point))
        return; // equals nothing, so no query needs to find it
    if ((m_used + 1) * 2 > m_slots.size())
        grow();
    const Key key = keyOf(point);
    Slot& slot = m_slots[slotOf(key)];
    if (slot.head == -1)
    {
        slot.key = key;
        slot.head = index;
        ++m_used;
    }
    else
        m_next[static_cast<std::size_t>(slot.tail)] = index;
    slot.tail = index;
}

int CVertexIndex::Grid::scanCell(const AcArray<AcGePoint3d>& vertices, const Key& key,
                                 const AcGePoint3d& point) const
{
    if (m_slots.empty())
        return -1;
    const Slot& slot = m_slots[slotOf(key)];
    // A cell lists its vertices in ascending order, so the first match is its lowest.
    for (int i = slot.head; i != -1; i = m_next[static_cast<std::size_t>(i)])
        if (vertices[i].isEqualTo(point))
            return i;
    return -1;
}

int CVertexIndex::findLinear(const AcArray<AcGePoint3d>& vertices, const AcGePoint3d& point)
{
    for (int i = 0; i < vertices.length(); ++i)
        if (vertices[i].isEqualTo(point))
            return i;
    return -1;
}

int CVertexIndex::Grid::findLowest(const AcArray<AcGePoint3d>& vertices,
                                   const AcGePoint3d& point) const
{
    if (!isFinite(point))
        return -1;
    const AxisCells x = axisCells(point.x), y = axisCells(point.y), z = axisCells(point.z);
    // Two cells per axis at most (cells are far wider than a query range); anything else would
    // be a broken assumption, answered safely by the scan.
    if (x.last - x.first > 1 || y.last - y.first > 1 || z.last - z.first > 1)
        return findLinear(vertices, point);
    const unsigned coarseAxes = (x.coarse ? 1u : 0u) | (y.coarse ? 2u : 0u) | (z.coarse ? 4u : 0u);
    int lowest = -1;
    for (std::int64_t i = x.first; i <= x.last; ++i)
        for (std::int64_t j = y.first; j <= y.last; ++j)
            for (std::int64_t k = z.first; k <= z.last; ++k)
            {
                const int found = scanCell(vertices, Key{{i, j, k}, coarseAxes}, point);
                if (found != -1 && (lowest == -1 || found < lowest))
                    lowest = found;
            }
    return lowest;
}

int CVertexIndex::Grid::findOrAppend(AcArray<AcGePoint3d>& vertices, const AcGePoint3d& point)
{
    const double tolerance = AcGeContext::gTol.equalPoint();
    if (!m_built ||
        std::bit_cast<std::uint64_t>(tolerance) != std::bit_cast<std::uint64_t>(m_tolerance))
        rebuild(tolerance);
    catchUp(vertices);
    const int found = m_linear ? findLinear(vertices, point) : findLowest(vertices, point);
    if (found != -1)
        return found;
    const int index = vertices.append(point);
    if (!m_linear)
        insert(point, index);
    m_indexed = index + 1;
    return index;
}

CVertexIndex::CVertexIndex() = default;
CVertexIndex::CVertexIndex(CVertexIndex&&) noexcept = default;
CVertexIndex& CVertexIndex::operator=(CVertexIndex&&) noexcept = default;
CVertexIndex::~CVertexIndex() = default;

int CVertexIndex::findOrAppend(AcArray<AcGePoint3d>& vertices, const AcGePoint3d& point)
{
    if (vertices.length() < kScanLimit)
    {
        // A grid built for a list that has since been cut back short is dropped: it would have
        // to be rebuilt anyway, and the scan needs no memory.
        m_grid.reset();
        const int found = findLinear(vertices, point);
        return found != -1 ? found : vertices.append(point);
    }
    if (m_grid == nullptr)
        m_grid = std::make_unique<Grid>();
    return m_grid->findOrAppend(vertices, point);
}
