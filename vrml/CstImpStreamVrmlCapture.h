#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/db/resbuf.h"
#include "host/ge/AcGePoint3d.h"
#include "host/rx/AcArray.h"
#include "host/rx/Adesk.h"
#include "model/MaterialData.h"

class AcDbDatabase;
class AcDbEntity;
class CMesh;
struct CTextBlock;

// The input side of the scene writer: one mesh per entity of the current space, named from the
// settings, with its layer and first hyperlink, and the faces of shells and grids, each with the
// material made of the two stacks (the entity's material data, the colour of the geometry being
// handed over). The meshes belong to this object until it is destroyed or hands them on
// (moveMeshesTo). One thread at a time.
class CstImpStreamVrmlCapture
{
  public:
    // The first hyperlink of an entity: its address and description, empty when the entity's
    // hyperlink has none.
    struct AnchorInfo
    {
        std::wstring url;
        std::wstring description;
    };
    static constexpr int kNoColor = 256;

    // Bound to `database` (may be null: entities are then judged against their own database).
    explicit CstImpStreamVrmlCapture(AcDbDatabase* database);
    ~CstImpStreamVrmlCapture();
    CstImpStreamVrmlCapture(const CstImpStreamVrmlCapture&) = delete;
    CstImpStreamVrmlCapture& operator=(const CstImpStreamVrmlCapture&) = delete;

    AcDbDatabase* database() const { return m_database; }

    // Whether beginEntity(entity) starts a mesh: the entity lies directly in the current space.
    bool startsMesh(const AcDbEntity* entity) const;
    // Starts the mesh of an entity that lies directly in the current space (an entity in a block
    // definition or another layout starts none: its faces join the newest mesh). Null is ignored.
    void beginEntity(AcDbEntity* entity);
    // The (rows-1) x (columns-1) quadrilaterals of a grid of points stored row by row, corners
    // (r,c), (r,c+1), (r+1,c+1), (r+1,c). Fewer than two rows or columns, null vertices or no mesh
    // yet: nothing.
    void addGrid(Adesk::UInt32 rows, Adesk::UInt32 columns, const AcGePoint3d* vertices);
    // The faces of a face list: per face a count n, then n indices into `vertices`. A count of 0
    // or less (a hole, whose indices are skipped) adds a face without corners. A face with an
    // index outside 0..vertexCount-1 is left out, and a count that runs past the end of the list
    // ends the walk without that face.
    void addShell(Adesk::UInt32 vertexCount, const AcGePoint3d* vertices,
                  Adesk::UInt32 faceListSize, const Adesk::Int32* faceList);

    // A wire through `pointCount` points for the newest mesh, its material the face material with
    // the colour as emissive colour as well (a line is not lit). Nothing without a mesh.
    void addWire(Adesk::UInt32 pointCount, const AcGePoint3d* points);
    // A block of text for the newest mesh, with the face material. Nothing without a mesh.
    void addText(CTextBlock text);

    // The meshes in their order (write() sorts them in place); each one owned.
    AcArray<CMesh*>& meshes() { return m_meshes; }
    const AcArray<CMesh*>& meshes() const { return m_meshes; }
    // The newest mesh, which receives the faces; null before the first.
    CMesh* currentMesh() const { return m_meshes.isEmpty() ? nullptr : m_meshes.last(); }
    // Appends a mesh filled elsewhere and takes it over (null is ignored).
    void adoptMesh(CMesh* mesh);
    // Appends every mesh, with its hyperlink, to `target` in order; this capture keeps none.
    void moveMeshesTo(CstImpStreamVrmlCapture& target);
    // Deletes every mesh and its hyperlink; with `keepNewest`, every one but the newest, which
    // may still receive faces.
    void discardMeshes(bool keepNewest = false);

    // What a mesh of a counting capture was given.
    struct Tally
    {
        std::size_t faces = 0;
        std::size_t wires = 0;
        std::size_t texts = 0;
    };
    // A counting capture makes its meshes with their layers only and counts the faces, wires and
    // texts each would hold, their materials entered in the material table exactly as they would
    // be: for a record of meshes that are made again later. Set before the first mesh.
    void setCounting(bool counting) { m_counting = counting; }
    // The tally of mesh `index` (0..meshes().length()-1) of a counting capture.
    const Tally& tallyOf(int index) const { return m_tallies[static_cast<std::size_t>(index)]; }
    // The hyperlink recorded for `mesh`, or null.
    const AnchorInfo* anchorOf(const CMesh* mesh) const;
    void setAnchor(const CMesh* mesh, const AnchorInfo& info) { m_anchors[mesh] = info; }

    void pushMaterial(const MaterialData& material) { m_materialStack.append(material); }
    void popMaterial();
    void topMaterial(MaterialData& out) const;
    void pushColor(int colorIndex) { m_colorStack.append(colorIndex); }
    void popColor();
    int topColor() const { return m_colorStack.isEmpty() ? kNoColor : m_colorStack.last(); }

    // The entity's first hyperlink. False when the entity has none or it cannot be queried;
    // true otherwise (`info` stays as given when the entity's collection turns out empty).
    static bool readHyperlink(AcDbEntity* entity, AnchorInfo& info);
    // The scene name of an entity from the settings entityPrefix and entityNameFlags (not yet
    // cleaned).
    static std::wstring sceneName(AcDbEntity* entity);

  private:
    MaterialData faceMaterial() const;
    MaterialData wireMaterial() const;
    void addFace(const AcArray<AcGePoint3d>& corners, const MaterialData& material);
    // One face of a shell or grid into `mesh`, or counted.
    void addIndexedFace(CMesh& mesh, std::span<const int> corners,
                        std::span<const AcGePoint3d> points, int materialIndex);
    void addGridFaceByFace(Adesk::UInt32 rows, Adesk::UInt32 columns, const AcGePoint3d* vertices);

    AcDbDatabase* m_database;
    AcArray<CMesh*> m_meshes{0, 8};
    std::unordered_map<const CMesh*, AnchorInfo> m_anchors;
    AcArray<MaterialData> m_materialStack{0, 8};
    AcArray<int> m_colorStack{0, 8};
    AcArray<AcGePoint3d> m_corners{0, 8}; // the face being captured
    std::vector<int> m_mergedPoints;      // per point of the shell being captured: its vertex
    bool m_counting = false;
    std::vector<Tally> m_tallies; // per mesh, while counting
};
