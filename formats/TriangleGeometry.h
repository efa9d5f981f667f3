#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "host/ge/AcGePoint3d.h"

class CMesh;
class CPolygon;
class FaceTessellator;

// The triangles of one shape (the faces of one material of a mesh) for a format that draws only
// triangles and carries its own normals: each face cut into the triangles its corners make (a
// fan for a convex face, GLU's tessellator for a non-convex one), and a normal per corner that
// is smoothed over the neighbouring faces within the crease angle and split where they meet at a
// sharper angle, as a VRML browser shades an IndexedFaceSet with that creaseAngle.
//
// Positions are relative to `origin` (single precision keeps millimetres near the model, however
// far the drawing lies from the world origin). A corner at one point with one normal is stored
// once. A face of n corners gives n-2 triangles; faces with fewer than three give none.
class TriangleGeometry
{
  public:
    TriangleGeometry();
    ~TriangleGeometry();
    TriangleGeometry(const TriangleGeometry&) = delete;
    TriangleGeometry& operator=(const TriangleGeometry&) = delete;

    // Fills the arrays afresh from `faces` of `mesh`.
    void build(const CMesh& mesh, const std::vector<const CPolygon*>& faces, double creaseAngle,
               const AcGePoint3d& origin);

    std::vector<float> positions; // x y z per vertex
    std::vector<float> normals;   // unit x y z per vertex
    std::vector<std::uint32_t> indices;
    float minimum[3] = {0, 0, 0};
    float maximum[3] = {0, 0, 0};

  private:
    std::uint32_t cornerVertex(int meshVertex, const double normal[3], const CMesh& mesh,
                               const AcGePoint3d& origin);
    void triangulate(const CMesh& mesh, const CPolygon& face, const double normal[3],
                     const std::vector<std::uint32_t>& corners);

    std::unique_ptr<FaceTessellator> m_tessellator;
    // Per mesh vertex, the output vertices made of it so far (few: one per distinct normal).
    std::vector<std::vector<std::uint32_t>> m_madeOf;
    std::vector<double> m_faceNormals;
    std::vector<std::vector<int>> m_facesAt;
};
