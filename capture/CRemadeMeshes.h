#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "vrml/CMeshSource.h"
#include "vrml/CstImpStreamVrmlCapture.h"

class AcDbEntity;
class CMesh;
class CstStreamVrml;

// The meshes of one export made again from its entities while the file is written
// (vrml/CMeshSource.h). Kept per mesh: the entity that starts it (the entities after it, up to
// the one that starts the next mesh, join it), its layer and its size. Filled in drawing order by
// the capture in parts (capture/CstStreamVrmlParts.h), whose parts each record their meshes
// before they let them go.
class CRemadeMeshes final : public CMeshSource
{
  public:
    // What one part of the drawing recorded of its meshes, in order.
    struct PartRecords
    {
        std::vector<std::uint32_t> firstEntities;
        std::vector<MeshInfo> meshes;
        FlatTally flat;
        std::size_t endEntity = 0; // the export's entity after the part's last

        // The mesh `mesh` of a counting capture, started by entity `firstEntity` of the export,
        // complete, with what it was given.
        void add(std::size_t firstEntity, const CMesh& mesh,
                 const CstImpStreamVrmlCapture::Tally& tally);
    };

    // For the entities of one export as `model` streams them (its transforms, its choice of 2D
    // content); both stay, the entities open for read, while the meshes are made again.
    CRemadeMeshes(const CstStreamVrml& model, std::span<AcDbEntity* const> entities);

    // Whether an export of `entityCount` entities can be recorded (an entity is numbered in 32
    // bits).
    static bool canNumber(std::size_t entityCount);
    // The next part's meshes, after those appended before; the last of them ends with the
    // part's last entity.
    void append(const PartRecords& part);

    std::span<const MeshInfo> meshes() const override { return m_meshes; }
    const FlatTally& flatTally() const override { return m_flat; }
    void remake(std::span<const std::uint32_t> which, CstImpStreamVrmlCapture& into,
                MaterialManager& table) const override;

  private:
    const CstStreamVrml& m_model;
    std::vector<AcDbEntity*> m_entities;
    std::vector<std::uint32_t> m_firstEntities; // per mesh
    std::size_t m_endEntity = 0;                // after the last mesh's last entity
    std::vector<MeshInfo> m_meshes;
    FlatTally m_flat;
};
