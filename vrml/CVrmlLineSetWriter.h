#pragma once
#include <vector>

#include "vrml/CVrmlLineWriter.h"
#include "vrml/CVrmlNumbers.h"

class CMesh;
struct CWire;

// The geometry fields of one IndexedLineSet: "coord Coordinate {" with the points the given wires
// of a mesh use, in order of first use, then "coordIndex [" with each wire's positions in that
// point list, each wire ended by -1. An index outside the mesh's vertex list is left out rather
// than read. Linear in the points; keeps nothing but its scratch lists (as CVrmlFaceSetWriter).
class CVrmlLineSetWriter
{
  public:
    // Writes at out.depth(), which it leaves as it found it. Points are (x, z, -y) when `flipYZ`.
    void write(CVrmlLineWriter& out, CVrmlNumbers& numbers, const CMesh& mesh,
               const std::vector<const CWire*>& wires, bool flipYZ);

  private:
    void collectPoints(const CMesh& mesh, const std::vector<const CWire*>& wires);

    std::vector<int> m_pointPosition; // per mesh vertex: its place in the shape's points, or -1
    std::vector<int> m_shapePoints;   // the mesh vertices of the shape, in order
};
