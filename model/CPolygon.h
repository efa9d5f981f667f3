#pragma once
#include "host/rx/AcArray.h"

// One face of a mesh: its corners as indices into the owning CMesh's `vertices`, in the order
// received, and the index of its material in the process-wide material table. A face may have no
// corners at all; it still carries a material. Not meant as a base class: a million-face drawing
// holds a million of these, and without a table of virtual functions each takes one size class
// less on the heap.
class CPolygon
{
  public:
    // No corners; materialIndex is set by CMesh::addPolygon before the face is stored.
    CPolygon() = default;
    ~CPolygon();

    AcArray<int> vertexIndices{0, 8};
    int materialIndex = -1;
};
