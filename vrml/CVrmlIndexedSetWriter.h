#pragma once
#include <vector>

#include "vrml/CVrmlLineWriter.h"
#include "vrml/CVrmlNumbers.h"

class CMesh;
class CPolygon;
struct CWire;

// The geometry fields of one IndexedFaceSet or IndexedLineSet: "coord Coordinate {" with the
// points the given faces or wires of a mesh use, in order of first use, then "coordIndex [" with
// each face's or wire's positions in that point list, each ended by -1. An index outside the
// mesh's vertex list (a mesh filled by hand) is left out rather than read. Linear in the indices.
//
// It writes into the line writer and with the numbers it is handed and keeps nothing but its
// scratch lists, so that shapes can be written into line writers of their own (one writer of
// this kind and one CVrmlNumbers each) and their text copied into the file in order.
class CVrmlIndexedSetWriter
{
  public:
    // Writes at out.depth(), which it leaves as it found it. Points are (x, z, -y) when `flipYZ`.
    void write(CVrmlLineWriter& out, CVrmlNumbers& numbers, const CMesh& mesh,
               const std::vector<const CPolygon*>& faces, bool flipYZ);
    void write(CVrmlLineWriter& out, CVrmlNumbers& numbers, const CMesh& mesh,
               const std::vector<const CWire*>& wires, bool flipYZ);
    // The points the last write() listed.
    std::size_t pointCount() const { return m_shapePoints.size(); }

  private:
    // Both write()s: Part is CPolygon or CWire, each with its vertexIndices.
    template <typename Part>
    void writeParts(CVrmlLineWriter& out, CVrmlNumbers& numbers, const CMesh& mesh,
                    const std::vector<const Part*>& parts, bool flipYZ);
    template <typename Part>
    void collectPoints(const CMesh& mesh, const std::vector<const Part*>& parts);

    std::vector<int> m_pointPosition; // per mesh vertex: its place in the shape's points, or -1
    std::vector<int> m_shapePoints;   // the mesh vertices of the shape, in order
};
