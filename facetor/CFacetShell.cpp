#include "facetor/CFacetShell.h"

Adesk::Int32 CFacetShell::addPoint(const AcGePoint3d& point)
{
    m_points.push_back(point);
    return static_cast<Adesk::Int32>(m_points.size() - 1);
}

bool CFacetShell::addFace(std::span<const Adesk::Int32> corners)
{
    std::vector<Adesk::Int32> kept;
    kept.reserve(corners.size());
    for (Adesk::Int32 index : corners)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= m_points.size())
            return false;
        if (kept.empty() || kept.back() != index)
            kept.push_back(index);
    }
    while (kept.size() > 1 && kept.back() == kept.front())
        kept.pop_back();
    if (kept.size() < 3)
        return false;
    m_faceList.push_back(static_cast<Adesk::Int32>(kept.size()));
    m_faceList.insert(m_faceList.end(), kept.begin(), kept.end());
    ++m_faceCount;
    return true;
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
    return kept;
}

bool CFacetShell::addPolygon(std::span<const AcGePoint3d> corners)
{
    const std::vector<AcGePoint3d> outline = distinctOutline(corners);
    if (outline.size() < 3)
        return false;
    std::vector<Adesk::Int32> indices;
    indices.reserve(outline.size());
    for (const AcGePoint3d& corner : outline)
        indices.push_back(addPoint(corner));
    return addFace(indices);
}
