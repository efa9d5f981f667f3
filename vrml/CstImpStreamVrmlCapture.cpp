// The input side of the writer: one mesh per entity of the current space, faces from shells and
// grids with the material made of the two stacks, entity names and hyperlinks.
#include "vrml/CstImpStreamVrmlCapture.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <limits>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "host/db/AcDbBlockReference.h"
#include "host/db/AcDbBlockTableRecord.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbEntity.h"
#include "host/db/AcDbEntityHyperlinkPE.h"
#include "host/db/AcDbHandle.h"
#include "host/db/AcDbHyperlinkCollection.h"
#include "host/db/acdbOpen.h"
#include "host/ed/acedGetRGB.h"
#include "host/rx/AcRxClass.h"
#include "host/win/ParallelIndex.h"
#include "model/CMesh.h"
#include "prefs/LumoraPreferences.h"

namespace
{
// A view built straight from a null pointer is undefined behaviour, so null becomes an empty view,
// which sceneName can measure and append like any other part.
std::wstring_view textOf(const wchar_t* text)
{
    return text != nullptr ? std::wstring_view(text) : std::wstring_view();
}

// The name of the block a block reference shows; false when the entity is none or the block
// cannot be read.
bool blockName(AcDbEntity* entity, std::wstring& name)
{
    const AcDbBlockReference* reference = AcDbBlockReference::cast(entity);
    if (reference == nullptr)
        return false;
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, reference->blockTableRecord(), AcDb::kForRead) != Acad::eOk)
        return false;
    // The text is copied into name while the block is still open, so the result does not depend on
    // the record after close().
    const wchar_t* text = nullptr;
    const bool named = block->getName(text) == Acad::eOk && text != nullptr;
    if (named)
        name = text;
    // Each path after the successful open comes through here, named or not; a record left open for
    // reading would refuse a later open for writing.
    block->close();
    return named;
}
} // namespace

// Joins the prefix and the parts chosen by the flags with underscores, in the fixed order layer,
// class, block, handle. With prefix "E", layer "Walls", handle "2F" and only the layer and handle
// flags set, the result is "E_Walls_2F".
std::wstring CstImpStreamVrmlCapture::sceneName(AcDbEntity* entity)
{
    const LumoraPreferences& settings = *LumoraPreferences::getInstance();
    const wchar_t* prefix = settings.entityPrefix();
    if (entity == nullptr)
        return prefix;
    // The parts first, then the name in one piece: a million entities each get a name that
    // takes exactly the memory it needs.
    const int flags = settings.entityNameFlags();
    // One slot per flag tested below. The views own nothing, so whatever they point at has to live
    // until the name is assembled at the end.
    std::wstring_view parts[4];
    int count = 0;
    if (flags & LumoraPreferences::kEntityNameLayer)
        parts[count++] = textOf(entity->layer());
    if (flags & LumoraPreferences::kEntityNameClass)
    {
        const AcRxClass* entityClass = entity->isA();
        parts[count++] = textOf(entityClass != nullptr ? entityClass->name() : nullptr);
    }
    // Declared outside the condition because parts keeps a view into it. An entity without a
    // readable block name adds neither a part nor an underscore, whereas a null layer or class
    // name still adds an empty part with its underscore.
    std::wstring block;
    if ((flags & LumoraPreferences::kEntityNameBlock) && blockName(entity, block))
        parts[count++] = block;
    // Kept at function scope for the same reason: the handle's part is a view of this buffer.
    wchar_t handle[AcDbHandle::kStrSiz];
    if (flags & LumoraPreferences::kEntityNameHandle)
    {
        entity->handle().getIntoAsciiBuffer(handle);
        parts[count++] = handle;
    }
    std::wstring name;
    std::size_t length = std::wcslen(prefix);
    // The 1 is the underscore before each part. For "E", "Walls" and "2F" this gives 1 + 6 + 3 =
    // 10 characters.
    for (int i = 0; i < count; ++i)
        length += 1 + parts[i].size();
    name.reserve(length);
    name += prefix;
    for (int i = 0; i < count; ++i)
    {
        name += L'_';
        name += parts[i];
    }
    return name;
}

CstImpStreamVrmlCapture::CstImpStreamVrmlCapture(AcDbDatabase* database) : m_database(database) {}

// Deletes what the list still holds. Meshes given away by moveMeshesTo have left the list and are
// not touched here.
CstImpStreamVrmlCapture::~CstImpStreamVrmlCapture()
{
    // A drawing of a million entities holds a million meshes: they go in shares on every
    // processor.
    constexpr std::size_t kShareMeshes = 65536;
    forEachInShares(static_cast<std::size_t>(m_meshes.length()), kShareMeshes,
                    [this](std::size_t i) { delete m_meshes[static_cast<int>(i)]; });
}

// Only the list entry is made: a hyperlink for the mesh has to be recorded separately with
// setAnchor.
void CstImpStreamVrmlCapture::adoptMesh(CMesh* mesh)
{
    if (mesh != nullptr)
        m_meshes.append(mesh);
}

// The pointer leads into the map itself. It survives later insertions, but not the removal of this
// mesh's entry by discardMeshes or moveMeshesTo.
const CstImpStreamVrmlCapture::AnchorInfo*
CstImpStreamVrmlCapture::anchorOf(const CMesh* mesh) const
{
    const auto found = m_anchors.find(mesh);
    return found != m_anchors.end() ? &found->second : nullptr;
}

void CstImpStreamVrmlCapture::popMaterial()
{
    if (!m_materialStack.isEmpty())
        m_materialStack.removeLast();
}

// With an empty stack, out keeps the value it came with; faceMaterial relies on this to fall back
// on a default material.
void CstImpStreamVrmlCapture::topMaterial(MaterialData& out) const
{
    if (!m_materialStack.isEmpty())
        out = m_materialStack.last();
}

void CstImpStreamVrmlCapture::popColor()
{
    if (!m_colorStack.isEmpty())
        m_colorStack.removeLast();
}

bool CstImpStreamVrmlCapture::startsMesh(const AcDbEntity* entity) const
{
    if (entity == nullptr)
        return false;
    // The bound database wins over the entity's own, so an entity is measured against the current
    // space of the drawing being captured.
    const AcDbDatabase* database = m_database != nullptr ? m_database : entity->database();
    return database != nullptr && entity->ownerId() == database->currentSpaceId();
}

// The target must be another capture, because the loop appends to its list while walking this one
// and the list here is emptied afterwards.
void CstImpStreamVrmlCapture::moveMeshesTo(CstImpStreamVrmlCapture& target)
{
    for (CMesh* mesh : m_meshes)
    {
        target.m_meshes.append(mesh);
        if (const auto found = m_anchors.find(mesh); found != m_anchors.end())
            target.m_anchors[mesh] = std::move(found->second);
    }
    // Drops the pointers only; the meshes themselves now belong to the target.
    m_meshes.removeAll();
    m_anchors.clear();
}

void CstImpStreamVrmlCapture::discardMeshes(bool keepNewest)
{
    CMesh* kept = keepNewest ? currentMesh() : nullptr;
    for (CMesh* mesh : m_meshes)
        if (mesh != kept)
        {
            // The map is keyed by address. An entry left behind could attach its hyperlink to a
            // later mesh that happens to be allocated at the same place.
            m_anchors.erase(mesh);
            delete mesh;
        }
    m_meshes.removeAll();
    if (kept != nullptr)
        m_meshes.append(kept);
    // Tallies run parallel to the meshes, so the last one stays with the kept mesh. Of five
    // tallies the first four go when the newest mesh is kept, and all five go otherwise.
    if (m_counting)
        m_tallies.erase(m_tallies.begin(), m_tallies.end() - (kept != nullptr ? 1 : 0));
}

void CstImpStreamVrmlCapture::beginEntity(AcDbEntity* entity)
{
    if (!startsMesh(entity))
        return;
    if (m_counting)
    {
        auto counted = std::make_unique<CMesh>();
        counted->setLayer(entity->layer());
        // One tally for each mesh started, so that the last tally belongs to currentMesh() when
        // faces, wires and texts are counted.
        m_tallies.emplace_back();
        m_meshes.append(counted.release());
        return;
    }
    // Owned here until the list holds it: naming may run out of memory.
    auto owned = std::make_unique<CMesh>();
    owned->name = sceneName(entity);
    owned->setLayer(entity->layer());
    CMesh* mesh = owned.get();
    m_meshes.append(mesh);
    owned.release();
    // An entry is made whenever readHyperlink succeeds, even if the address and description are
    // both empty.
    if (AnchorInfo info; readHyperlink(entity, info))
        m_anchors[mesh] = std::move(info);
}

bool CstImpStreamVrmlCapture::readHyperlink(AcDbEntity* entity, AnchorInfo& info)
{
    if (entity == nullptr)
        return false;
    // The result is null when no hyperlink extension is registered for the entity's class; the
    // entity then counts as having no hyperlink.
    auto* protocol = AcDbEntityHyperlinkPE::cast(entity->queryX(AcDbEntityHyperlinkPE::desc()));
    if (protocol == nullptr)
        return false;
    bool has = false;
    if (protocol->hasHyperlink(entity, has, true) != Acad::eOk || !has)
        return false;
    AcDbHyperlinkCollection* collection = nullptr;
    if (protocol->getHyperlinkCollection(entity, collection, false, true) != Acad::eOk ||
        collection == nullptr)
        return false;
    if (collection->count() > 0)
    {
        const AcDbHyperlink* first = collection->item(0);
        // Both strings are copied into info, since the collection that holds them is deleted
        // below.
        info.url = first->name();
        info.description = first->description();
    }
    // The collection is handed over to the caller by the query, so it has to be freed here, also
    // when it is empty.
    delete collection;
    return true;
}

MaterialData CstImpStreamVrmlCapture::faceMaterial() const
{
    MaterialData material;
    topMaterial(material);
    // The colour stack decides the diffuse colour even when a material was pushed: that material's
    // own diffuse colour is overwritten. With no colour pushed, kNoColor is what gets looked up.
    material.setDiffuseColor(acedGetRGB(topColor()));
    return material;
}

MaterialData CstImpStreamVrmlCapture::wireMaterial() const
{
    MaterialData material = faceMaterial();
    material.setEmissiveColor(material.diffuseColor());
    return material;
}

void CstImpStreamVrmlCapture::addWire(Adesk::UInt32 pointCount, const AcGePoint3d* points)
{
    CMesh* mesh = currentMesh();
    if (mesh == nullptr || points == nullptr || pointCount < 2)
        return;
    const int materialIndex = mesh->materialIndexOf(wireMaterial());
    if (m_counting)
        ++m_tallies.back().wires;
    else
        mesh->addWire(std::span<const AcGePoint3d>(points, pointCount), materialIndex);
}

void CstImpStreamVrmlCapture::addText(CTextBlock text)
{
    CMesh* mesh = currentMesh();
    if (mesh == nullptr)
        return;
    // Set on the local copy before it is moved into the mesh; an index the caller had put there is
    // replaced.
    text.materialIndex = mesh->materialIndexOf(faceMaterial());
    if (m_counting)
        ++m_tallies.back().texts;
    else
        mesh->addText(std::move(text));
}

// Expects a current mesh and does not test for one: addGrid has already done so before it takes
// the face by face route.
void CstImpStreamVrmlCapture::addFace(const AcArray<AcGePoint3d>& corners,
                                      const MaterialData& material)
{
    CMesh* mesh = currentMesh();
    if (!m_counting)
    {
        mesh->addPolygon(corners, material);
        return;
    }
    (void)mesh->materialIndexOf(material);
    ++m_tallies.back().faces;
}

// Outside counting, the caller must first have filled m_mergedPoints with one entry per point,
// because corners index both arrays.
void CstImpStreamVrmlCapture::addIndexedFace(CMesh& mesh, std::span<const int> corners,
                                             std::span<const AcGePoint3d> points, int materialIndex)
{
    if (m_counting)
        ++m_tallies.back().faces;
    else
        mesh.addIndexedPolygon(corners, points, m_mergedPoints, materialIndex);
}

void CstImpStreamVrmlCapture::addGrid(Adesk::UInt32 rows, Adesk::UInt32 columns,
                                      const AcGePoint3d* vertices)
{
    CMesh* mesh = currentMesh();
    if (mesh == nullptr || vertices == nullptr || rows < 2 || columns < 2)
        return;
    // 64-bit positions: rows x columns may exceed what 32 bits hold; a grid whose point numbers
    // do not fit a face's corner numbers is taken face by face.
    const std::uint64_t pointCount = std::uint64_t{rows} * columns;
    // A grid of 50000 x 50000 has 2,500,000,000 points, above the int limit of 2,147,483,647, and
    // goes face by face.
    if (pointCount > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
    {
        addGridFaceByFace(rows, columns, vertices);
        return;
    }
    const int materialIndex = mesh->materialIndexOf(faceMaterial());
    const std::span<const AcGePoint3d> points(vertices, static_cast<std::size_t>(pointCount));
    // Minus one marks a point that has no vertex in the mesh yet. Refilling for each grid keeps
    // vertex numbers of an earlier grid or shell from being taken for this one's.
    if (!m_counting)
        m_mergedPoints.assign(points.size(), -1);
    const int width = static_cast<int>(columns);
    for (int r = 0; r + 1 < static_cast<int>(rows); ++r)
        for (int c = 0; c + 1 < width; ++c)
        {
            // The corners go round the quadrilateral instead of row by row, which would cross its
            // sides. With 4 columns, r = 1 and c = 2 give 6, 7, 11, 10.
            const int corners[4] = {r * width + c, r * width + c + 1, (r + 1) * width + c + 1,
                                    (r + 1) * width + c};
            addIndexedFace(*mesh, corners, points, materialIndex);
        }
}

void CstImpStreamVrmlCapture::addGridFaceByFace(Adesk::UInt32 rows, Adesk::UInt32 columns,
                                                const AcGePoint3d* vertices)
{
    const MaterialData material = faceMaterial();
    const auto at = [&](std::uint64_t r, std::uint64_t c) { return vertices[r * columns + c]; };
    AcArray<AcGePoint3d>& corners = m_corners;
    for (std::uint64_t r = 0; r + 1 < rows; ++r)
        for (std::uint64_t c = 0; c + 1 < columns; ++c)
        {
            // The array is a member shared by all faces, so corners of the face before must go
            // first.
            corners.removeAll();
            corners.append(at(r, c));
            corners.append(at(r, c + 1));
            corners.append(at(r + 1, c + 1));
            corners.append(at(r + 1, c));
            addFace(corners, material);
        }
}

void CstImpStreamVrmlCapture::addShell(Adesk::UInt32 vertexCount, const AcGePoint3d* vertices,
                                       Adesk::UInt32 faceListSize, const Adesk::Int32* faceList)
{
    CMesh* mesh = currentMesh();
    if (mesh == nullptr || faceList == nullptr)
        return;
    // Null vertices give an empty span, so each face that names a corner fails the range test
    // below and only faces without corners remain.
    const std::span<const AcGePoint3d> points(vertices, vertices != nullptr ? vertexCount : 0);
    // The material is the same for every face of the shell; it enters the table with the first
    // face that is added, as it would face by face.
    int materialIndex = -1;
    if (!m_counting)
        m_mergedPoints.assign(points.size(), -1);
    const std::int64_t size = faceListSize;
    std::int64_t position = 0;
    while (position < size)
    {
        // The list 3, 0, 1, 2, -3, 4, 5, 6 is walked as a triangle at position 0 and a hole at
        // position 4, whose three indices are stepped over, ending at position 8.
        const std::int64_t count = faceList[position];
        const std::int64_t skipped =
            count < 0 ? -count : count; // 64 bits: the lowest count has no 32-bit opposite
        // A count that claims more indices than the list holds: the list is damaged from here on.
        if (skipped > size - position - 1)
            return;
        // A negative count gives an empty span here, while its indices still count in skipped.
        const std::span<const Adesk::Int32> corners(
            faceList + position + 1, static_cast<std::size_t>(count > 0 ? count : 0));
        // A face with a corner outside the vertex list would have another shape than meant.
        const bool valid =
            std::all_of(corners.begin(), corners.end(),
                        [&](Adesk::Int32 index)
                        { return index >= 0 && static_cast<std::size_t>(index) < points.size(); });
        // The test holds for an empty span too, which is how a count of 0 or less gets through as
        // a face without corners.
        if (valid)
        {
            if (materialIndex == -1)
                materialIndex = mesh->materialIndexOf(faceMaterial());
            addIndexedFace(*mesh, corners, points, materialIndex);
        }
        // The extra 1 is the count itself, so the walk moves forward even on a count of 0.
        position += skipped + 1;
    }
}
