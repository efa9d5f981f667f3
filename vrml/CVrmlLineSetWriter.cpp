/*
 * Writes the coord and coordIndex fields for a mesh's wires, listing each used vertex once.
 * write() must call collectPoints() first: the point lines follow m_shapePoints, and WireIndices
 * looks up each vertex in m_pointPosition, the inverse of that list.
 */
#include "vrml/CVrmlLineSetWriter.h"

#include <charconv>
#include <cstring>

#include "model/CMesh.h"

namespace
{
// The points of one wire as positions in its shape's point list, each followed by a blank, and
// the -1 that ends the wire.
struct WireIndices
{
    const CWire* wire;
    const int* pointPosition;
    int vertexCount;

    static constexpr bool kPlain = true; // digits, blanks and the -1
    std::size_t maxSize() const { return 12 * wire->vertexIndices.size() + 2; }
    char* writeTo(char* out) const
    {
        // A wire without one valid index still writes its -1, so the line is not empty, as kPlain
        // promises.
        for (const int vertex : wire->vertexIndices)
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

void CVrmlLineSetWriter::write(CVrmlLineWriter& out, CVrmlNumbers& numbers, const CMesh& mesh,
                               const std::vector<const CWire*>& wires, bool flipYZ)
{
    collectPoints(mesh, wires);
    out.line("coord Coordinate {");
    out.line("point [");
    // Each entry passed the range test in collectPoints(), so it can index the mesh directly.
    for (const int vertex : m_shapePoints)
        out.line(numbers.point(mesh.vertices[vertex], flipYZ));
    out.line("]");
    out.line("}");
    out.line("coordIndex [");
    const int vertexCount = mesh.vertices.length();
    for (const CWire* wire : wires)
        out.line(WireIndices{wire, m_pointPosition.data(), vertexCount});
    out.line("]");
}

void CVrmlLineSetWriter::collectPoints(const CMesh& mesh, const std::vector<const CWire*>& wires)
{
    const int vertexCount = mesh.vertices.length();
    m_pointPosition.assign(static_cast<std::size_t>(vertexCount), -1);
    m_shapePoints.clear();
    for (const CWire* wire : wires)
        for (const int vertex : wire->vertexIndices)
            if (vertex >= 0 && vertex < vertexCount &&
                m_pointPosition[static_cast<std::size_t>(vertex)] < 0)
            {
                // The position is taken before the push, so the first vertex gets 0. A wire 5, 8,
                // 5 lists points 5 and 8 and is written as "0 1 0 -1", ending on its first point.
                m_pointPosition[static_cast<std::size_t>(vertex)] =
                    static_cast<int>(m_shapePoints.size());
                m_shapePoints.push_back(vertex);
            }
}
