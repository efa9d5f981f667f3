#include "capture/CVertexIndex.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "host/ge/AcGeTol.h"

namespace
{
// Points closer than this compare equal whatever the tolerance: the squares of their coordinate
// differences underflow to zero. The grid never reaches less far.
constexpr double kSmallestReach = 1e-150;
// Room for the rounding of the distance and of the margin itself.
constexpr double kReachSlack = 1.0 + 0x1p-19;
// Grid cells per axis are kept within +-2^52 so that they stay exact as doubles and as integers.
constexpr double kFineBound = 0x1p52;
// A query visiting more keys than this on one axis falls back to the scan (only a tolerance near
// the largest doubles gets there).
constexpr int kMaxKeysPerAxis = 8;

double spacingBelow(double x) { return x - std::nextafter(x, -HUGE_VAL); }
double spacingAbove(double x) { return std::nextafter(x, HUGE_VAL) - x; }

bool isFinite(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

std::uint64_t mix(std::uint64_t h)
{
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    h ^= h >> 33;
    return h;
}
} // namespace

// Why the grid finds every point the scan would: two points compare equal only when each
// coordinate difference, as computed, is at most the tolerance (the computed distance is never
// below a computed coordinate difference). A query therefore visits, on each axis, the cells of
// [x - margin, x + margin], margin being the reach plus the rounding of the subtraction; cells are
// monotone in the coordinate, so the cell of every possible match lies in that range. Where the
// doubles around x are farther apart than the reach, only x itself can match and one cell is
// visited. Coordinates beyond 2^52 cells are keyed by their own bits (only exact matches are
// possible out there), which keeps cell numbers exact and spreads huge coordinates instead of
// piling them into one clamped cell.

void CVertexIndex::rebuild(double tolerance)
{
    m_tolerance = tolerance;
    m_built = true;
    m_reach = std::max(tolerance, kSmallestReach);
    m_cellSize = 4.0 * m_reach;
    m_fineLimit = std::ldexp(m_cellSize, 52);
    m_linear = !std::isfinite(tolerance) || !std::isfinite(m_reach) || !std::isfinite(m_fineLimit);
    m_indexed = 0;
    m_slots.clear();
    m_used = 0;
    m_next.clear();
}

void CVertexIndex::catchUp(const AcArray<AcGePoint3d>& vertices)
{
    if (vertices.length() < m_indexed)
        rebuild(m_tolerance);
    if (!m_linear)
        for (int i = m_indexed; i < vertices.length(); ++i)
            insert(vertices[i], i);
    m_indexed = vertices.length();
}

bool CVertexIndex::axisKey(double x, std::int64_t& value) const
{
    if (std::fabs(x) < m_fineLimit)
    {
        // Integer conversion folds -0 into 0: both zeros compare equal and must share a cell.
        value = static_cast<std::int64_t>(std::clamp(std::floor(x / m_cellSize), -kFineBound, kFineBound));
        return false;
    }
    value = std::bit_cast<std::int64_t>(x);
    return true;
}

CVertexIndex::Key CVertexIndex::keyOf(const AcGePoint3d& point) const
{
    Key key{};
    const double coordinates[3] = {point.x, point.y, point.z};
    for (int a = 0; a < 3; ++a)
        if (axisKey(coordinates[a], key.cell[a]))
            key.coarseAxes |= 1u << a;
    return key;
}

bool CVertexIndex::axisKeys(double x, AxisKeys& keys) const
{
    keys.count = 0;
    const double below = spacingBelow(x);
    const double above = spacingAbove(x);
    if (std::fabs(x) >= m_fineLimit || std::min(below, above) > m_reach)
    {
        keys.coarse[0] = axisKey(x, keys.values[0]);
        keys.count = 1;
        return true;
    }
    const double margin = m_reach * kReachSlack + std::max(below, above);
    const double low = x - margin;
    const double high = x + margin;
    const double firstCell = std::clamp(std::floor(low / m_cellSize), -kFineBound, kFineBound);
    const double lastCell = std::clamp(std::floor(high / m_cellSize), -kFineBound, kFineBound);
    if (lastCell - firstCell >= kMaxKeysPerAxis)
        return false;
    for (double cell = firstCell; cell <= lastCell; cell += 1.0)
    {
        keys.values[keys.count] = static_cast<std::int64_t>(cell);
        keys.coarse[keys.count++] = false;
    }
    // The range may reach the first coordinates keyed by their own bits.
    for (double v = m_fineLimit; v <= high; v = std::nextafter(v, HUGE_VAL))
    {
        if (keys.count == kMaxKeysPerAxis)
            return false;
        keys.values[keys.count] = std::bit_cast<std::int64_t>(v);
        keys.coarse[keys.count++] = true;
    }
    for (double v = -m_fineLimit; v >= low; v = std::nextafter(v, -HUGE_VAL))
    {
        if (keys.count == kMaxKeysPerAxis)
            return false;
        keys.values[keys.count] = std::bit_cast<std::int64_t>(v);
        keys.coarse[keys.count++] = true;
    }
    return true;
}

std::size_t CVertexIndex::slotOf(const Key& key) const
{
    std::uint64_t h = static_cast<std::uint64_t>(key.cell[0]);
    h = mix(h ^ (static_cast<std::uint64_t>(key.cell[1]) * 0x9E3779B97F4A7C15ULL));
    h = mix(h ^ (static_cast<std::uint64_t>(key.cell[2]) * 0xC2B2AE3D27D4EB4FULL) ^ key.coarseAxes);
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = static_cast<std::size_t>(h) & mask;
    while (m_slots[slot].head != -1 && !(m_slots[slot].key == key))
        slot = (slot + 1) & mask;
    return slot;
}

void CVertexIndex::grow()
{
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    for (const Slot& s : old)
        if (s.head != -1)
            m_slots[slotOf(s.key)] = s;
}

void CVertexIndex::insert(const AcGePoint3d& point, int index)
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

int CVertexIndex::scanCell(const AcArray<AcGePoint3d>& vertices, const Key& key, const AcGePoint3d& point) const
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

int CVertexIndex::findLowest(const AcArray<AcGePoint3d>& vertices, const AcGePoint3d& point) const
{
    if (!isFinite(point))
        return -1;
    AxisKeys axes[3];
    const double coordinates[3] = {point.x, point.y, point.z};
    for (int a = 0; a < 3; ++a)
        if (!axisKeys(coordinates[a], axes[a]))
            return findLinear(vertices, point);
    int lowest = -1;
    for (int i = 0; i < axes[0].count; ++i)
        for (int j = 0; j < axes[1].count; ++j)
            for (int k = 0; k < axes[2].count; ++k)
            {
                const Key key{{axes[0].values[i], axes[1].values[j], axes[2].values[k]},
                              (axes[0].coarse[i] ? 1u : 0u) | (axes[1].coarse[j] ? 2u : 0u) |
                                  (axes[2].coarse[k] ? 4u : 0u)};
                const int found = scanCell(vertices, key, point);
                if (found != -1 && (lowest == -1 || found < lowest))
                    lowest = found;
            }
    return lowest;
}

int CVertexIndex::findOrAppend(AcArray<AcGePoint3d>& vertices, const AcGePoint3d& point)
{
    const double tolerance = AcGeContext::gTol.equalPoint();
    if (!m_built || std::bit_cast<std::uint64_t>(tolerance) != std::bit_cast<std::uint64_t>(m_tolerance))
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
