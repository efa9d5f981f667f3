#include "capture/CRemadeMeshes.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "capture/CstStreamVrml.h"
#include "model/CMesh.h"
#include "model/MaterialManager.h"
#include "vrml/CstImpStreamVrml.h"

void CRemadeMeshes::PartRecords::add(std::size_t firstEntity, const CMesh& mesh,
                                     const CstImpStreamVrmlCapture::Tally& tally)
{
    flat.wires += static_cast<unsigned long>(tally.wires);
    flat.texts += static_cast<unsigned long>(tally.texts);
    if (tally.faces == 0 && (tally.wires != 0 || tally.texts != 0))
        ++flat.meshesWithoutFaces;
    firstEntities.push_back(static_cast<std::uint32_t>(firstEntity));
    // The size only cuts the writer's batches: a mesh beyond 32 bits of faces counts as full.
    const std::size_t size = tally.faces + tally.wires + tally.texts;
    meshes.push_back({.layer = &mesh.layer.str(),
                      .size = static_cast<std::uint32_t>(
                          std::min<std::size_t>(size, std::numeric_limits<std::uint32_t>::max()))});
}

CRemadeMeshes::CRemadeMeshes(const CstStreamVrml& model, std::span<AcDbEntity* const> entities)
    : m_model(model), m_entities(entities.begin(), entities.end())
{
}

bool CRemadeMeshes::canNumber(std::size_t entityCount)
{
    return entityCount <= std::numeric_limits<std::uint32_t>::max();
}

void CRemadeMeshes::append(const PartRecords& part)
{
    m_firstEntities.insert(m_firstEntities.end(), part.firstEntities.begin(),
                           part.firstEntities.end());
    m_meshes.insert(m_meshes.end(), part.meshes.begin(), part.meshes.end());
    m_flat.wires += part.flat.wires;
    m_flat.texts += part.flat.texts;
    m_flat.meshesWithoutFaces += part.flat.meshesWithoutFaces;
    m_endEntity = part.endEntity;
}

void CRemadeMeshes::remake(std::span<const std::uint32_t> which, CstImpStreamVrmlCapture& into,
                           MaterialManager& table) const
{
    // A stream of its own, as a part of the capture had: the same entities give the same mesh
    // wherever in the drawing the stream starts, once the materials are numbered alike.
    const std::unique_ptr<CstStreamVrml> stream = m_model.newPartStream();
    const ThreadMaterialTable current(table);
    for (const std::uint32_t mesh : which)
    {
        const std::size_t next = std::size_t{mesh} + 1;
        const std::size_t end = next < m_firstEntities.size() ? m_firstEntities[next] : m_endEntity;
        for (std::size_t entity = m_firstEntities[mesh]; entity < end; ++entity)
            stream->stream(m_entities[entity], 1);
    }
    stream->writer()->capture().moveMeshesTo(into);
}
