#include "facetor/CstStreamAcadSink.h"

#include <cmath>

#include "facetor/CFacetGrid.h"
#include "facetor/CFacetShell.h"
#include "facetor/EntityPlace.h"

namespace
{
bool isFinite(const AcGePoint3d& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
} // namespace

CstStreamAcad::Sink::Sink(CstStreamAcad& stream, const AcDbEntity& entity, int entityColor,
                          int layerColor)
    : m_stream(stream), m_entity(entity), m_entityColor(entityColor), m_layerColor(layerColor),
      m_placement(stream.m_levels.empty() ? stream.m_xform
                                          : stream.m_xform * stream.m_levels.back().blockToWorld),
      // The top level's answer is kept by the stream: a determinant per entity would cost as
      // much as placing a face's corners.
      m_mirrored(stream.m_levels.empty() ? stream.m_xformMirrors : m_placement.det() < 0.0)
{
}

Adesk::Int32 CstStreamAcad::Sink::mirroredCornerAt(Adesk::Int32 k, Adesk::Int32 count) const
{
    // A B C D becomes A D C B: reversed, the first corner kept. A viewer fans a face that is not
    // flat from its first corner, so only this order splits the copy along the mirror image of
    // the original's diagonals; D C B A would split it along the other ones.
    if (!m_mirrored || k == 1)
        return k;
    return count + 2 - k;
}

void CstStreamAcad::Sink::placeAll(const std::vector<AcGePoint3d>& points,
                                   std::vector<AcGePoint3d>& placed,
                                   std::vector<char>& finite) const
{
    placed.resize(points.size());
    finite.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        placed[i] = m_placement * points[i];
        finite[i] = isFinite(placed[i]);
    }
}

void CstStreamAcad::Sink::addShell(const CFacetShell& shell, std::optional<Adesk::UInt16> ownColor)
{
    ShellScratch own;
    ShellScratch& scratch = m_stream.m_shellScratch.inUse ? own : m_stream.m_shellScratch;
    struct Borrowed
    {
        ShellScratch& scratch;
        ~Borrowed() { scratch.inUse = false; }
    } borrowed{scratch};
    scratch.inUse = true;
    std::vector<AcGePoint3d>& placed = scratch.placed;
    std::vector<char>& finite = scratch.finite;
    placeAll(shell.points(), placed, finite);
    // Only the points that kept faces use are handed over, renumbered in order of first use: a
    // non-finite point must not get out even when no face refers to it any more.
    std::vector<Adesk::Int32>& renumbered = scratch.renumbered;
    renumbered.assign(placed.size(), -1);
    std::vector<AcGePoint3d>& points = scratch.points;
    std::vector<Adesk::Int32>& faceList = scratch.faceList;
    points.clear();
    faceList.clear();
    unsigned long faces = 0;
    const std::vector<Adesk::Int32>& source = shell.faceList();
    for (std::size_t position = 0; position < source.size();
         position += static_cast<std::size_t>(source[position]) + 1)
    {
        const Adesk::Int32 count = source[position];
        bool usable = true;
        for (Adesk::Int32 k = 1; k <= count; ++k)
            usable = usable && finite[static_cast<std::size_t>(source[position + k])];
        if (!usable)
        {
            ++m_skippedFaces;
            continue;
        }
        faceList.push_back(count);
        for (Adesk::Int32 k = 1; k <= count; ++k)
        {
            const Adesk::Int32 corner = source[position + mirroredCornerAt(k, count)];
            Adesk::Int32& index = renumbered[static_cast<std::size_t>(corner)];
            if (index < 0)
            {
                index = static_cast<Adesk::Int32>(points.size());
                points.push_back(placed[static_cast<std::size_t>(corner)]);
            }
            faceList.push_back(index);
        }
        ++faces;
    }
    if (faces == 0)
        return;
    handOverShell(points, faceList, faces,
                  ownColor ? m_stream.resolveColor(*ownColor, m_layerColor) : m_entityColor);
}

void CstStreamAcad::Sink::addGrid(const CFacetGrid& grid)
{
    if (grid.faceCount() == 0)
        return;
    std::vector<AcGePoint3d> placed;
    std::vector<char> finite;
    placeAll(grid.points(), placed, finite);
    const Adesk::UInt32 rows = grid.rows(), columns = grid.columns();
    const auto at = [columns](Adesk::UInt32 r, Adesk::UInt32 c)
    { return static_cast<Adesk::Int32>(r * columns + c); };
    bool allUsable = true;
    for (const char f : finite)
        allUsable = allUsable && f != 0;
    for (Adesk::UInt32 r = 0; allUsable && r + 1 < rows; ++r)
        for (Adesk::UInt32 c = 0; allUsable && c + 1 < columns; ++c)
        {
            const AcGePoint3d quad[] = {grid.at(r, c), grid.at(r, c + 1), grid.at(r + 1, c + 1),
                                        grid.at(r + 1, c)};
            allUsable = CFacetShell::hasArea(quad);
        }
    if (!allUsable)
    {
        // Handed over as a shell of the grid's usable faces, so that the others (a corner not
        // finite, or fewer than three distinct corners) can be left out.
        CFacetShell shell;
        for (const AcGePoint3d& point : grid.points())
            shell.addPoint(point);
        for (Adesk::UInt32 r = 0; r + 1 < rows; ++r)
            for (Adesk::UInt32 c = 0; c + 1 < columns; ++c)
            {
                const Adesk::Int32 quad[] = {at(r, c), at(r, c + 1), at(r + 1, c + 1),
                                             at(r + 1, c)};
                shell.addFace(quad);
            }
        addShell(shell, std::nullopt);
        return;
    }
    beginPiece(m_entityColor);
    if (m_mirrored)
    {
        // The transposed grid visits each face's corners (r, c), (r + 1, c), (r + 1, c + 1),
        // (r, c + 1): the reverse that keeps the first corner, as for shells.
        std::vector<AcGePoint3d> transposed(placed.size());
        for (Adesk::UInt32 r = 0; r < rows; ++r)
            for (Adesk::UInt32 c = 0; c < columns; ++c)
                transposed[static_cast<std::size_t>(c) * rows + r] =
                    placed[static_cast<std::size_t>(at(r, c))];
        m_stream.emitMesh(columns, rows, transposed.data(), nullptr, nullptr, nullptr, true);
    }
    else
        m_stream.emitMesh(rows, columns, placed.data(), nullptr, nullptr, nullptr, true);
    endPiece(grid.faceCount());
}

void CstStreamAcad::Sink::reportProblem(const std::wstring& message)
{
    ++m_problems;
    m_stream.reportProblem(entityPlace(m_entity) + L": " + message);
}

void CstStreamAcad::Sink::handOverShell(const std::vector<AcGePoint3d>& points,
                                        const std::vector<Adesk::Int32>& faceList,
                                        unsigned long faces, int color)
{
    beginPiece(color);
    m_stream.emitShell(static_cast<Adesk::UInt32>(points.size()), points.data(),
                       static_cast<Adesk::UInt32>(faceList.size()), faceList.data(), nullptr,
                       nullptr, nullptr, nullptr, true);
    endPiece(faces);
}

void CstStreamAcad::Sink::beginPiece(int color)
{
    m_stream.m_color = color;
    ++m_stream.m_pieces;
    m_stream.emitMarker(m_stream.m_pieces, static_cast<Adesk::Int32>(m_stream.m_levels.size()));
}

void CstStreamAcad::Sink::endPiece(unsigned long faces)
{
    m_stream.m_color = 7;
    m_stream.m_lastFaces += faces;
}

bool CstStreamAcad::Sink::wants(FlatKind kind) const
{
    const FlatContent& flat = m_stream.m_flat;
    switch (kind)
    {
    case FlatKind::kWires:
        return flat.wires;
    case FlatKind::kFills:
        return flat.fills;
    case FlatKind::kText:
        return flat.text;
    }
    return false;
}

void CstStreamAcad::Sink::withheld(FlatKind kind)
{
    WithheldContent& counts = m_stream.m_withheld;
    switch (kind)
    {
    case FlatKind::kWires:
        ++counts.wires;
        break;
    case FlatKind::kFills:
        ++counts.fills;
        break;
    case FlatKind::kText:
        ++counts.text;
        break;
    }
}

void CstStreamAcad::Sink::addWire(std::span<const AcGePoint3d> points, bool closed)
{
    if (!wants(FlatKind::kWires))
        return;
    std::vector<AcGePoint3d> placed;
    placed.reserve(points.size() + 1);
    for (const AcGePoint3d& point : points)
    {
        const AcGePoint3d p = m_placement * point;
        if (!isFinite(p))
        {
            reportProblem(L"a wire with a non-finite coordinate left out");
            return;
        }
        // A point on its predecessor adds a segment of no length, which a viewer cannot draw.
        if (placed.empty() || !placed.back().isEqualTo(p))
            placed.push_back(p);
    }
    if (closed && placed.size() > 2 && placed.back().isEqualTo(placed.front()))
        placed.pop_back();
    if (placed.size() < 2)
        return;
    if (closed && placed.size() > 2)
        placed.push_back(placed.front());
    beginPiece(m_entityColor);
    m_stream.emitPolyline(static_cast<Adesk::UInt32>(placed.size()), placed.data());
    endPiece(0);
}

void CstStreamAcad::Sink::addText(const CFacetText& text)
{
    if (!wants(FlatKind::kText) || text.text.empty())
        return;
    CFacetText placed = text;
    placed.position = m_placement * text.position;
    AcGeVector3d direction = m_placement * text.direction;
    AcGeVector3d up = m_placement * text.up;
    const double upLength = up.length();
    placed.height = text.height * upLength;
    if (!isFinite(placed.position) || !(direction.length() > 0.0) || !(upLength > 0.0) ||
        !std::isfinite(placed.height) || !std::isfinite(direction.length()))
    {
        reportProblem(L"a text with a non-finite or degenerate placement left out");
        return;
    }
    direction = direction.normal();
    // Upward at right angles to the reading direction, in the plane the two span (a placement
    // that shears keeps the text upright in its plane).
    up = up - direction * up.dotProduct(direction);
    if (!(up.length() > 0.0))
    {
        reportProblem(L"a text with a degenerate placement left out");
        return;
    }
    placed.direction = direction;
    placed.up = up.normal();
    beginPiece(m_entityColor);
    m_stream.emitText(placed);
    endPiece(0);
}
