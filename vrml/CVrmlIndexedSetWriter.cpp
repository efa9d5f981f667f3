/*
 * Writes the coord and coordIndex fields of one shape from a mesh's faces or wires. Both public
 * overloads lead to one template, which first has collectPoints() number the used vertices, then
 * writes the points in that order, then each part's positions through PartIndices. The two scratch
 * lists are refilled at each call, so one object can serve shape after shape, but not two threads
 * at once.
 */
#include "vrml/CVrmlIndexedSetWriter.h"

#include <charconv>
#include <cstring>
#include <iterator>

#include "model/CMesh.h"

namespace
{
// The vertices of one face or wire as positions in its shape's point list, each followed by a
// blank, and the -1 that ends the face or wire.
template <typename Indices> struct PartIndices
{
    const Indices* vertexIndices;
    const int* pointPosition;
    int vertexCount;

    static constexpr bool kPlain = true; // digits, blanks and the -1
    std::size_t maxSize() const
    {
        // An index takes at most 11 characters and a blank, the closing -1 two more: a triangle
        // reserves 12 * 3 + 2 = 38 bytes. Skipped indices leave their room unused.
        return 12 * static_cast<std::size_t>(
                        std::distance(vertexIndices->begin(), vertexIndices->end())) +
               2;
    }
    char* writeTo(char* out) const
    {
        // The range test must match the one in collectPoints(), which gives each vertex that
        // passes it a position; a looser test here would read outside the table.
        for (const int vertex : *vertexIndices)
            if (vertex >= 0 && vertex < vertexCount)
            {
                out = std::to_chars(out, out + 11, pointPosition[vertex]).ptr;
                *out++ = ' ';
            }
        std::memcpy(out, "-1", 2);
        return out + 2;
    }
};
} // namespace

void CVrmlIndexedSetWriter::write(CVrmlLineWriter& out, CVrmlNumbers& numbers, const CMesh& mesh,
                                  const std::vector<const CPolygon*>& faces, bool flipYZ)
{
    writeParts(out, numbers, mesh, faces, flipYZ);
}

void CVrmlIndexedSetWriter::write(CVrmlLineWriter& out, CVrmlNumbers& numbers, const CMesh& mesh,
                                  const std::vector<const CWire*>& wires, bool flipYZ)
{
    writeParts(out, numbers, mesh, wires, flipYZ);
}

template <typename Part>
void CVrmlIndexedSetWriter::writeParts(CVrmlLineWriter& out, CVrmlNumbers& numbers,
                                       const CMesh& mesh, const std::vector<const Part*>& parts,
                                       bool flipYZ)
{
    collectPoints(mesh, parts);
    out.line("coord Coordinate {");
    out.line("point [");
    for (const int vertex : m_shapePoints)
        out.line(numbers.point(mesh.vertices[vertex], flipYZ));
    out.line("]");
    out.line("}");
    out.line("coordIndex [");
    const int vertexCount = mesh.vertices.length();
    for (const Part* part : parts)
        out.line(PartIndices<decltype(part->vertexIndices)>{&part->vertexIndices,
                                                            m_pointPosition.data(), vertexCount});
    out.line("]");
}

template <typename Part>
void CVrmlIndexedSetWriter::collectPoints(const CMesh& mesh, const std::vector<const Part*>& parts)
{
    const int vertexCount = mesh.vertices.length();
    // -1 marks a vertex not yet used. Faces (4, 7, 9) and (9, 7, 2) give the point list 4, 7, 9, 2
    // and the index lines "0 1 2 -1" and "2 1 3 -1".
    m_pointPosition.assign(static_cast<std::size_t>(vertexCount), -1);
    m_shapePoints.clear();
    for (const Part* part : parts)
        for (const int vertex : part->vertexIndices)
            if (vertex >= 0 && vertex < vertexCount &&
                m_pointPosition[static_cast<std::size_t>(vertex)] < 0)
            {
                m_pointPosition[static_cast<std::size_t>(vertex)] =
                    static_cast<int>(m_shapePoints.size());
                m_shapePoints.push_back(vertex);
            }
}
