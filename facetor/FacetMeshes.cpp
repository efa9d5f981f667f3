/*
 * Turns three kinds of mesh entity into geometry for a sink. Polyface and subdivision meshes
 * become shells, a list of points with faces that index it, while polygon meshes become one grid
 * of rows and columns. Stored indices and sizes are checked against the vertices really present
 * before they are used to reach a point. Faces that fail are left out and counted, and the sink
 * gets one summary message per kind of damage after the shells.
 */
#include "facetor/FacetMeshes.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "facetor/CFacetGrid.h"
#include "facetor/CFacetShell.h"
#include "facetor/CFacetSink.h"
#include "host/db/AcDbPolyFaceMesh.h"
#include "host/db/AcDbPolygonMesh.h"
#include "host/db/AcDbSubDMesh.h"

namespace
{
// The two forms hold noun and verb together, so that both agree with the number: "1 face names",
// "3 faces name".
std::wstring countText(std::size_t count, const wchar_t* singular, const wchar_t* plural)
{
    return std::to_wstring(count) + L" " + (count == 1 ? singular : plural);
}

// The shells of a polyface mesh, one per colour in the order the colours first appear.
class ColorShells
{
  public:
    explicit ColorShells(const std::vector<AcGePoint3d>& points) : m_points(points) {}

    // The first use of a colour copies all the mesh's points into a new shell, so a face's corner
    // indices hold unchanged in whichever shell it goes to. No colour is a key of its own: faces
    // coloured 1, none, 1 make two shells. Use the returned reference before the next call, which
    // may grow the vector and move the shells.
    CFacetShell& shellFor(std::optional<Adesk::UInt16> color)
    {
        for (auto& [shellColor, shell] : m_shells)
            if (shellColor == color)
                return shell;
        CFacetShell& shell = m_shells.emplace_back(color, CFacetShell()).second;
        for (const AcGePoint3d& point : m_points)
            shell.addPoint(point);
        return shell;
    }
    void handOver(CFacetSink& sink) const
    {
        for (const auto& [color, shell] : m_shells)
            if (!shell.empty())
                sink.addShell(shell, color);
    }

  private:
    // Not a copy: the vertices must outlive this object.
    const std::vector<AcGePoint3d>& m_points;
    std::vector<std::pair<std::optional<Adesk::UInt16>, CFacetShell>> m_shells;
};

enum class PolyFaceRecord
{
    usable,
    outOfRange,
    // A 0 before the last number leaves fewer than three corners.
    tooFewCorners,
};

// The face's 0-based corners. A 0 is an unused corner: trailing ones shorten the face, one before
// a later number is skipped (1, 2, 0, 4 is the triangle 1, 2, 4), as other readers do.
PolyFaceRecord polyFaceCorners(const AcDbPolyFaceMeshData::Face& face, std::size_t vertexCount,
                               std::vector<Adesk::Int32>& corners)
{
    corners.clear();
    bool zeroSeen = false, gap = false;
    for (Adesk::Int32 number : face.vertexIndices)
    {
        if (number == 0)
        {
            zeroSeen = true;
            continue;
        }
        // Set only when a number follows a 0, so trailing zeros never count as a gap.
        gap = gap || zeroSeen;
        // Widened first: the magnitude of the most negative 32-bit number does not fit 32 bits.
        const std::int64_t magnitude = number < 0 ? -static_cast<std::int64_t>(number) : number;
        // Numbers count from 1, so one equal to the vertex count is still the last vertex. The
        // sign is dropped: -3 and 3 both give index 2. After this return `corners` is only partly
        // filled and must not be used.
        if (static_cast<std::uint64_t>(magnitude) > vertexCount)
            return PolyFaceRecord::outOfRange;
        corners.push_back(static_cast<Adesk::Int32>(magnitude - 1));
    }
    // A short face is reported only if it has a gap: 1, 0, 2, 0 is tooFewCorners, while 1, 2, 0, 0
    // is usable with two corners and the caller drops it silently.
    return gap && corners.size() < 3 ? PolyFaceRecord::tooFewCorners : PolyFaceRecord::usable;
}

// The grid of `rows` x `columns` points of `points` (row by row), closed as asked.
CFacetGrid closedGrid(const std::vector<AcGePoint3d>& points, Adesk::UInt32 rows,
                      Adesk::UInt32 columns, bool rowsClosed, bool columnsClosed)
{
    // Closing repeats the first row or column at the end: 4 rows closed become 5, and r = 4 reads
    // row 0 through the remainder. Neither size may be 0; gridSizes sees to that beforehand.
    CFacetGrid grid(rows + (rowsClosed ? 1 : 0), columns + (columnsClosed ? 1 : 0));
    for (Adesk::UInt32 r = 0; r < grid.rows(); ++r)
        for (Adesk::UInt32 c = 0; c < grid.columns(); ++c)
            grid.at(r, c) = points[static_cast<std::size_t>(r % rows) * columns + c % columns];
    return grid;
}

bool isSmoothed(AcDb::PolyMeshType type)
{
    return type != AcDb::kSimpleMesh;
}

// Sizes that form a grid with faces, matching the number of points.
bool gridSizes(int rows, int columns, std::size_t pointCount)
{
    // Sizes below 2, negative ones included, fail first, so the conversions to unsigned here and
    // in the callers keep their value. The product is taken in 64 bits and cannot wrap.
    return rows >= 2 && columns >= 2 &&
           static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(columns) == pointCount;
}
} // namespace

void facetPolyFaceMesh(const AcDbPolyFaceMesh& mesh, CFacetSink& sink)
{
    const AcDbPolyFaceMeshData& d = mesh.data();
    ColorShells shells(d.vertices);
    std::vector<Adesk::Int32> corners;
    std::size_t damaged = 0, tooFew = 0;
    for (const AcDbPolyFaceMeshData::Face& face : d.faces)
    {
        switch (polyFaceCorners(face, d.vertices.size(), corners))
        {
        case PolyFaceRecord::outOfRange:
            ++damaged;
            break;
        case PolyFaceRecord::tooFewCorners:
            ++tooFew;
            break;
        case PolyFaceRecord::usable:
            if (corners.size() >= 3)
                shells.shellFor(face.colorIndex).addFace(corners);
            break;
        }
    }
    shells.handOver(sink);
    if (damaged > 0)
        sink.reportProblem(countText(damaged, L"face names", L"faces name") +
                           L" a vertex the mesh does not have (of " +
                           countText(d.vertices.size(), L"vertex", L"vertices") + L"); left out");
    if (tooFew > 0)
        sink.reportProblem(countText(tooFew, L"face has", L"faces have") +
                           L" fewer than three corners besides unused ones; left out");
}

void facetPolygonMesh(const AcDbPolygonMesh& mesh, CFacetSink& sink)
{
    const AcDbPolygonMeshData& d = mesh.data();
    // The fitted surface wins when its densities match its points, as 6 x 5 matches 30; otherwise
    // the mesh's own vertices are tried, without a message.
    if (isSmoothed(d.polyMeshType) &&
        gridSizes(d.mSurfaceDensity, d.nSurfaceDensity, d.fittedVertices.size()))
    {
        sink.addGrid(closedGrid(d.fittedVertices, static_cast<Adesk::UInt32>(d.mSurfaceDensity),
                                static_cast<Adesk::UInt32>(d.nSurfaceDensity), d.mClosed,
                                d.nClosed));
        return;
    }
    if (!gridSizes(d.mSize, d.nSize, d.vertices.size()))
    {
        // A mesh with no vertices and no size above 1 is merely empty and passes silently.
        if (!d.vertices.empty() || d.mSize > 1 || d.nSize > 1)
            sink.reportProblem(L"a mesh of " + std::to_wstring(d.mSize) + L" x " +
                               std::to_wstring(d.nSize) + L" vertices holds " +
                               std::to_wstring(d.vertices.size()) + L"; left out");
        return;
    }
    sink.addGrid(closedGrid(d.vertices, static_cast<Adesk::UInt32>(d.mSize),
                            static_cast<Adesk::UInt32>(d.nSize), d.mClosed, d.nClosed));
}

void facetSubDMesh(const AcDbSubDMesh& mesh, CFacetSink& sink)
{
    const AcDbSubDMeshData& d = mesh.data();
    CFacetShell shell;
    for (const AcGePoint3d& point : d.vertices)
        shell.addPoint(point);
    std::size_t damaged = 0;
    bool cutShort = false;
    const std::size_t size = d.faceArray.size();
    for (std::size_t position = 0; position < size;)
    {
        const Adesk::Int32 count = d.faceArray[position];
        // The list holds a count, then that many 0-based indices. With 4 numbers left a count of 3
        // just fits and 4 runs past the end. Reading stops there, because the start of the next
        // face is unknown.
        if (count < 0 || static_cast<std::size_t>(count) >= size - position)
        {
            cutShort = true;
            break;
        }
        const std::span<const Adesk::Int32> corners(d.faceArray.data() + position + 1,
                                                    static_cast<std::size_t>(count));
        bool valid = true;
        for (Adesk::Int32 index : corners)
            valid = valid && index >= 0 && static_cast<std::size_t>(index) < d.vertices.size();
        // A bad index costs only this face, as its count still tells where the next one begins.
        if (!valid)
            ++damaged;
        else
            shell.addFace(corners);
        // The extra 1 is the count itself, so even a count of 0 moves on and the loop ends.
        position += static_cast<std::size_t>(count) + 1;
    }
    if (!shell.empty())
        sink.addShell(shell, {});
    if (damaged > 0)
        sink.reportProblem(countText(damaged, L"face names", L"faces name") +
                           L" a vertex the mesh does not have (of " +
                           countText(d.vertices.size(), L"vertex", L"vertices") + L"); left out");
    if (cutShort)
        sink.reportProblem(L"the face list ends inside a face; the rest of it is left out");
}
