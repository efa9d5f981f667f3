/*
 * Builds a shape's triangles in two passes over its faces. The first stores every face's normal
 * and lists which faces touch each mesh vertex; the second blends those normals at each corner,
 * gets an output vertex from cornerVertex and lets triangulate write the indices. The first pass
 * must be complete before the second starts, since a corner may need the normal of a face later in
 * the list. The per-vertex and per-face tables are reset by each build, while the tessellator is
 * kept for the next one.
 */
#include "formats/TriangleGeometry.h"

#include <algorithm>
#include <cmath>

#include "formats/FaceTessellator.h"
#include "model/CMesh.h"
#include "model/CPolygon.h"

namespace
{
// Newell's normal of a face: its direction is the face's, its length twice the face's area, so
// that a sum over faces weighs each by its size.
void newellNormal(const CMesh& mesh, const CPolygon& face, double normal[3])
{
    // For the square (0,0), (1,0), (1,1), (0,1) at z = 0 only the third edge adds to z: (1 - 0) *
    // (1 + 1) = 2, twice the area of 1. Corners in counterclockwise order thus give a normal
    // towards the viewer.
    normal[0] = normal[1] = normal[2] = 0.0;
    const int n = face.vertexIndices.length();
    for (int i = 0; i < n; ++i)
    {
        const AcGePoint3d& a = mesh.vertices[face.vertexIndices[i]];
        const AcGePoint3d& b = mesh.vertices[face.vertexIndices[(i + 1) % n]];
        normal[0] += (a.y - b.y) * (a.z + b.z);
        normal[1] += (a.z - b.z) * (a.x + b.x);
        normal[2] += (a.x - b.x) * (a.y + b.y);
    }
}

bool normalise(double v[3])
{
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // Written as a negated comparison so that a NaN length fails too. On failure v is left as it
    // was, and callers rely on setting their own fallback.
    if (!(length > 0.0) || !std::isfinite(length))
        return false;
    v[0] /= length;
    v[1] /= length;
    v[2] /= length;
    return true;
}

double dot(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// True when the face turns the same way at every corner, seen along its normal.
bool isConvex(const CMesh& mesh, const CPolygon& face, const double normal[3])
{
    const int n = face.vertexIndices.length();
    bool positive = false, negative = false;
    for (int i = 0; i < n; ++i)
    {
        const AcGePoint3d& a = mesh.vertices[face.vertexIndices[i]];
        const AcGePoint3d& b = mesh.vertices[face.vertexIndices[(i + 1) % n]];
        const AcGePoint3d& c = mesh.vertices[face.vertexIndices[(i + 2) % n]];
        const double u[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
        const double v[3] = {c.x - b.x, c.y - b.y, c.z - b.z};
        const double cross[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                                 u[0] * v[1] - u[1] * v[0]};
        const double turn = dot(cross, normal);
        // Straight corners give a turn of 0 and set neither flag. With a zero normal every turn is
        // 0, so a face without area passes as convex and is cut as a fan.
        positive = positive || turn > 0.0;
        negative = negative || turn < 0.0;
    }
    return !(positive && negative);
}
} // namespace

TriangleGeometry::TriangleGeometry() = default;
// Defined here because destroying the unique_ptr needs the complete FaceTessellator, which the
// header only declares.
TriangleGeometry::~TriangleGeometry() = default;

void TriangleGeometry::build(const CMesh& mesh, const std::vector<const CPolygon*>& faces,
                             double creaseAngle, const AcGePoint3d& origin)
{
    positions.clear();
    normals.clear();
    indices.clear();
    const auto vertexCount = static_cast<std::size_t>(mesh.vertices.length());
    m_madeOf.assign(vertexCount, {});
    m_facesAt.assign(vertexCount, {});
    // Face f owns the six doubles from f * 6. Faces with too few corners keep their slot, so the
    // face number stays usable as an index.
    m_faceNormals.assign(faces.size() * 6, 0.0); // area-weighted, then unit

    for (std::size_t f = 0; f < faces.size(); ++f)
    {
        if (faces[f]->vertexIndices.length() < 3)
            continue;
        double* weighted = &m_faceNormals[f * 6];
        newellNormal(mesh, *faces[f], weighted);
        double* unit = weighted + 3;
        std::copy(weighted, weighted + 3, unit);
        // The copy still holds the raw values after a failure, so they are cleared to keep them
        // out of the angle test.
        if (!normalise(unit))
            unit[0] = unit[1] = unit[2] = 0.0;
        for (const int v : faces[f]->vertexIndices)
        {
            std::vector<int>& at = m_facesAt[static_cast<std::size_t>(v)];
            // Faces are handled one after another, so a look at the last entry is enough to list a
            // face once at a vertex it names twice. A second entry would count its normal double.
            if (at.empty() || at.back() != static_cast<int>(f))
                at.push_back(static_cast<int>(f));
        }
    }

    // Faces meet smoothly when their normals differ by at most the crease angle.
    const double smoothCosine = std::cos(std::clamp(creaseAngle, 0.0, 3.141592653589793)) - 1e-9;
    std::vector<std::uint32_t> corners;
    for (std::size_t f = 0; f < faces.size(); ++f)
    {
        const CPolygon& face = *faces[f];
        if (face.vertexIndices.length() < 3)
            continue;
        const double* unit = &m_faceNormals[f * 6 + 3];
        corners.clear();
        for (const int v : face.vertexIndices)
        {
            double normal[3] = {0.0, 0.0, 0.0};
            for (const int g : m_facesAt[static_cast<std::size_t>(v)])
            {
                const double* other = &m_faceNormals[static_cast<std::size_t>(g) * 6];
                // The face itself counts whatever its own dot product is. With a crease angle of
                // 0.5 the limit is about 0.878: a neighbour tilted by 0.4 (cosine 0.921) is
                // blended in, one tilted by 0.6 (0.825) is not. The test uses unit normals, the
                // sum the weighted ones. At angle 0 the small allowance keeps rounding from
                // parting coplanar faces.
                if (static_cast<std::size_t>(g) == f || dot(unit, other + 3) >= smoothCosine)
                    for (int k = 0; k < 3; ++k)
                        normal[k] += other[k];
            }
            // Opposed neighbours can cancel out under a wide crease angle; the corner then takes
            // its own face's normal.
            if (!normalise(normal))
            {
                std::copy(unit, unit + 3, normal);
                if (!normalise(normal))
                    normal[0] = normal[1] = 0.0, normal[2] = 1.0; // a face without area
            }
            corners.push_back(cornerVertex(v, normal, mesh, origin));
        }
        triangulate(mesh, face, unit, corners);
    }

    for (int k = 0; k < 3; ++k)
    {
        // Starting from the first vertex keeps 0 out of the box of a shape that lies wholly to one
        // side of the origin.
        minimum[k] = maximum[k] = positions.empty() ? 0.0f : positions[static_cast<std::size_t>(k)];
    }
    for (std::size_t i = 0; i < positions.size(); i += 3)
        for (std::size_t k = 0; k < 3; ++k)
        {
            minimum[k] = std::min(minimum[k], positions[i + k]);
            maximum[k] = std::max(maximum[k], positions[i + k]);
        }
}

std::uint32_t TriangleGeometry::cornerVertex(int meshVertex, const double normal[3],
                                             const CMesh& mesh, const AcGePoint3d& origin)
{
    const float n[3] = {static_cast<float>(normal[0]), static_cast<float>(normal[1]),
                        static_cast<float>(normal[2])};
    // Vertices are shared per mesh vertex index, not per position: two mesh vertices at the same
    // point stay apart. Normals are compared exactly, but after narrowing to float.
    std::vector<std::uint32_t>& made = m_madeOf[static_cast<std::size_t>(meshVertex)];
    for (const std::uint32_t index : made)
    {
        const float* stored = &normals[index * 3];
        if (stored[0] == n[0] && stored[1] == n[1] && stored[2] == n[2])
            return index;
    }
    const auto index = static_cast<std::uint32_t>(positions.size() / 3);
    const AcGePoint3d& p = mesh.vertices[meshVertex];
    // The subtraction is done in double before narrowing. Near 500000 floats are 0.03125 apart, so
    // 500000.123 would become 500000.125; relative to an origin of 500000 the 0.123 survives.
    positions.push_back(static_cast<float>(p.x - origin.x));
    positions.push_back(static_cast<float>(p.y - origin.y));
    positions.push_back(static_cast<float>(p.z - origin.z));
    normals.insert(normals.end(), n, n + 3);
    made.push_back(index);
    return index;
}

void TriangleGeometry::triangulate(const CMesh& mesh, const CPolygon& face, const double normal[3],
                                   const std::vector<std::uint32_t>& corners)
{
    const std::size_t n = corners.size();
    if (n > 3 && !isConvex(mesh, face, normal))
    {
        if (!m_tessellator)
            m_tessellator = std::make_unique<FaceTessellator>();
        std::vector<AcGePoint3d> points;
        points.reserve(n);
        for (const int v : face.vertexIndices)
            points.push_back(mesh.vertices[v]);
        std::vector<std::uint32_t> triangles;
        // The result numbers the face's corners, which `corners` maps to output vertices. When
        // cutting fails, the face falls through to the fan below.
        if (m_tessellator->tessellate(points, normal, triangles))
        {
            for (const std::uint32_t corner : triangles)
                indices.push_back(corners[corner]);
            return;
        }
    }
    // A fan from the first corner: what a browser draws of a convex face.
    for (std::size_t i = 1; i + 1 < n; ++i)
    {
        // Five corners give (0,1,2), (0,2,3) and (0,3,4): n - 2 = 3 triangles.
        indices.push_back(corners[0]);
        indices.push_back(corners[i]);
        indices.push_back(corners[i + 1]);
    }
}
