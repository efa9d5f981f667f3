#pragma once
#include <memory>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "host/ge/AcGePoint3d.h"
#include "host/rx/AcArray.h"
#include "model/CCompactText.h"
#include "model/CFlatContent.h"
#include "model/CPolygon.h"
#include "model/CSharedText.h"
#include "model/CVertexIndex.h"

class MaterialData;

// The geometry of one exported entity: its faces, the corner points they index (coincident
// corners stored once) and the distinct materials of its faces in the order of first use. The
// writer reads the fields directly; only addPolygon() adds to them.
//
// Invariants: every corner index of a face is valid in `vertices`; `materials` holds each face's
// materialIndex once; a corner within the host's point tolerance of a stored vertex reuses the
// first such vertex. Nothing is ever removed. The mesh owns its polygons. Not meant as a base
// class (no table of virtual functions: one exported entity is one mesh, a million of them in a
// large drawing).
class CMesh
{
  public:
    // An empty mesh: no faces, materials or vertices; empty name and layer.
    CMesh();
    ~CMesh();
    CMesh(const CMesh&) = delete;
    CMesh& operator=(const CMesh&) = delete;

    // Copy the text (null counts as empty).
    void setName(const wchar_t* name);
    void setLayer(const wchar_t* layer);

    // Appends one face with the corners `points` in order (none is allowed) and the material
    // `material`, which is looked up in the process-wide material table and added to it when new.
    // Corner indices, vertex order and material order are those of a first-match scan from index
    // 0; the lookups take constant time per corner. Requires the material table to exist
    // (createMaterialManager); without it the host is stopped through acrx_abort.
    void addPolygon(const AcArray<AcGePoint3d>& points, const MaterialData& material);

    // The same as addPolygon with the corners points[corners[0]], points[corners[1]], ... (every
    // entry of `corners` a valid index of `points`) and the material of table index
    // `materialIndex` (materialIndexOf), for the many faces of one shell or grid: a point that
    // merged once keeps its vertex, so `merged` (one entry per point, -1 before its first use;
    // the caller keeps it for all faces over the same points) answers again without a lookup.
    void addIndexedPolygon(std::span<const int> corners, std::span<const AcGePoint3d> points,
                           std::vector<int>& merged, int materialIndex);

    // The material table's index of `material`, added to the table when new (what addPolygon
    // gives its face).
    int materialIndexOf(const MaterialData& material);

    // Numbers the materials of the faces, wires and texts afresh: index i becomes newIndexOf[i]
    // (every index in use must be below newIndexOf.size()). Two materials that become one keep
    // the place of the first in `materials`. For meshes captured with a table of their own.
    void renumberMaterials(std::span<const int> newIndexOf);

    // Appends a wire through `points` in order, merged into `vertices` as face corners are, with
    // the material of table index `materialIndex`. Fewer than two points add nothing.
    void addWire(std::span<const AcGePoint3d> points, int materialIndex);
    // Appends a block of text (its materialIndex a table index).
    void addText(CTextBlock text);
    // The wires and texts, null while there are none.
    const CFlatContent* flat() const { return m_flat.get(); }
    // Whether the entity has anything to write: a face, a wire or a text.
    bool hasContent() const { return !polygons.isEmpty() || m_flat != nullptr; }

    AcArray<CPolygon*> polygons{0, 8};
    AcArray<int> materials{0, 8};
    AcArray<AcGePoint3d> vertices{0, 8};
    CCompactText name; // str() for the text
    CSharedText layer; // one stored copy per distinct layer name

  private:
    void reserveVertices(int corners);
    void registerMaterial(int materialIndex);

    CFlatContent& flatForWrite();

    CVertexIndex m_vertexIndex;
    std::unique_ptr<CFlatContent> m_flat;
    // The contents of `materials` for membership, once the list is too long to scan; null before.
    std::unique_ptr<std::unordered_set<int>> m_listedMaterials;
};
