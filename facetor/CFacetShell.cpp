#include "facetor/CFacetShell.h"

#include <algorithm>

namespace
{
// Room for `extra` more items, growing as push_back would: a shell of one face is allocated once,
// one of many faces still doubles.
template <typename T> void reserveMore(std::vector<T>& items, std::size_t extra)
{
    const std::size_t needed = items.size() + extra;
    if (needed > items.capacity())
        items.reserve(std::max(needed, 2 * items.capacity()));
}
// Whether corners first .. first + count - 1 of `points` (through `pointAt`) hold three that
// differ (global point tolerance). A face such as A B A B passes the collapse of repeated
// neighbours yet has no area; it would still widen the scene's box.
template <typename PointAt> bool hasThreeDistinct(std::size_t count, PointAt pointAt)
{
    const AcGePoint3d& a = pointAt(0);
    std::size_t second = 1;
    while (second < count && pointAt(second).isEqualTo(a))
        ++second;
    if (second >= count)
        return false;
    const AcGePoint3d& b = pointAt(second);
    for (std::size_t i = second + 1; i < count; ++i)
        if (!pointAt(i).isEqualTo(a) && !pointAt(i).isEqualTo(b))
            return true;
    return false;
}
} // namespace

void CFacetShell::clear()
{
    m_points.clear();
    m_faceList.clear();
    m_faceCount = 0;
}

Adesk::Int32 CFacetShell::addPoint(const AcGePoint3d& point)
{
    m_points.push_back(point);
    return static_cast<Adesk::Int32>(m_points.size() - 1);
}

bool CFacetShell::addFace(std::span<const Adesk::Int32> corners)
{
    // The corners are collapsed in place at the end of the face list, behind a count filled in
    // last, and cut off again when the face is refused: no list of their own per face.
    const std::size_t start = m_faceList.size();
    m_faceList.push_back(0);
    for (Adesk::Int32 index : corners)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= m_points.size())
        {
            m_faceList.resize(start);
            return false;
        }
        if (m_faceList.size() == start + 1 || m_faceList.back() != index)
            m_faceList.push_back(index);
    }
    while (m_faceList.size() > start + 2 && m_faceList.back() == m_faceList[start + 1])
        m_faceList.pop_back();
    const std::size_t kept = m_faceList.size() - start - 1;
    const auto cornerPoint = [this, start](std::size_t i) -> const AcGePoint3d&
    { return m_points[static_cast<std::size_t>(m_faceList[start + 1 + i])]; };
    if (kept < 3 || !hasThreeDistinct(kept, cornerPoint))
    {
        m_faceList.resize(start);
        return false;
    }
    m_faceList[start] = static_cast<Adesk::Int32>(kept);
    ++m_faceCount;
    return true;
}

bool CFacetShell::hasArea(std::span<const AcGePoint3d> corners)
{
    return corners.size() >= 3 &&
           hasThreeDistinct(corners.size(),
                            [corners](std::size_t i) -> const AcGePoint3d& { return corners[i]; });
}

std::vector<AcGePoint3d> CFacetShell::distinctOutline(std::span<const AcGePoint3d> corners)
{
    std::vector<AcGePoint3d> kept;
    kept.reserve(corners.size());
    for (const AcGePoint3d& corner : corners)
        if (kept.empty() || !kept.back().isEqualTo(corner))
            kept.push_back(corner);
    while (kept.size() > 1 && kept.back().isEqualTo(kept.front()))
        kept.pop_back();
    if (!hasArea(kept))
        kept.clear();
    return kept;
}

bool CFacetShell::addPolygon(std::span<const AcGePoint3d> corners)
{
    // The outline of distinctOutline, made straight in the point list: its points are distinct
    // and new, so the face over them keeps every one.
    const std::size_t first = m_points.size();
    reserveMore(m_points, corners.size());
    for (const AcGePoint3d& corner : corners)
        if (m_points.size() == first || !m_points.back().isEqualTo(corner))
            m_points.push_back(corner);
    while (m_points.size() > first + 1 && m_points.back().isEqualTo(m_points[first]))
        m_points.pop_back();
    const std::size_t count = m_points.size() - first;
    const auto cornerPoint = [this, first](std::size_t i) -> const AcGePoint3d&
    { return m_points[first + i]; };
    if (count < 3 || !hasThreeDistinct(count, cornerPoint))
    {
        m_points.resize(first);
        return false;
    }
    reserveMore(m_faceList, 1 + count);
    m_faceList.push_back(static_cast<Adesk::Int32>(count));
    for (std::size_t i = 0; i < count; ++i)
        m_faceList.push_back(static_cast<Adesk::Int32>(first + i));
    ++m_faceCount;
    return true;
}
