/*
 * Writes the vertices one shape uses as a point list of its own, then its faces as positions in
 * that list. A first pass numbers the vertices by first use; write() emits them in that order and
 * looks each corner up again. Both passes apply the same range check, so a position looked up has
 * been assigned: corners 7, 3, 7 give the points 7 and 3 and the line "0 1 0 -1".
 */
#include "vrml/CVrmlFaceSetWriter.h"

#include <charconv>
#include <cstring>

#include "model/CMesh.h"

namespace
{
// The corners of one face as positions in its shape's point list, each followed by a blank, and
// the -1 that ends the face.
struct FaceIndices
{
    const CPolygon* face;
    const int* pointPosition;
    int vertexCount;

    static constexpr bool kPlain = true; // digits, blanks and the -1
    std::size_t maxSize() const
    {
        // Eleven bytes hold the longest int and one its blank; two more hold the -1, so a triangle
        // reserves 38.
        return 12 * static_cast<std::size_t>(face->vertexIndices.length()) + 2;
    }
    char* writeTo(char* out) const
    {
        for (const int vertex : face->vertexIndices)
            if (vertex >= 0 && vertex < vertexCount)
            {
                out = std::to_chars(out, out + 11, pointPosition[vertex]).ptr;
                *out++ = ' ';
            }
        // Written even for a face without a valid corner, which keeps kPlain's promise of at least
        // one byte.
        std::memcpy(out, "-1", 2);
        return out + 2;
    }
};
} // namespace

void CVrmlFaceSetWriter::write(CVrmlLineWriter& out, CVrmlNumbers& numbers, const CMesh& mesh,
                               const std::vector<const CPolygon*>& faces, bool flipYZ)
{
    collectPoints(mesh, faces);
    out.line("coord Coordinate {");
    out.line("point [");
    for (const int vertex : m_shapePoints)
        out.line(numbers.point(mesh.vertices[vertex], flipYZ));
    out.line("]");
    out.line("}");
    out.line("coordIndex [");
    const int vertexCount = mesh.vertices.length();
    for (const CPolygon* face : faces)
        out.line(FaceIndices{face, m_pointPosition.data(), vertexCount});
    out.line("]");
}

void CVrmlFaceSetWriter::collectPoints(const CMesh& mesh, const std::vector<const CPolygon*>& faces)
{
    const int vertexCount = mesh.vertices.length();
    m_pointPosition.assign(static_cast<std::size_t>(vertexCount), -1);
    m_shapePoints.clear();
    for (const CPolygon* face : faces)
        for (const int vertex : face->vertexIndices)
            if (vertex >= 0 && vertex < vertexCount &&
                m_pointPosition[static_cast<std::size_t>(vertex)] < 0)
            {
                m_pointPosition[static_cast<std::size_t>(vertex)] =
                    static_cast<int>(m_shapePoints.size());
                m_shapePoints.push_back(vertex);
            }
}
