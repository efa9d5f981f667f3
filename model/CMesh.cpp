#include "model/CMesh.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "host/rx/acrxAbort.h"
#include "model/MaterialManager.h"

CMesh::CMesh() = default;

CMesh::~CMesh()
{
    for (CPolygon* polygon : polygons)
        delete polygon;
}

void CMesh::setName(const wchar_t* text)
{
    name = text != nullptr ? std::wstring_view(text) : std::wstring_view();
}

void CMesh::setLayer(const wchar_t* text)
{
    layer = text != nullptr ? std::wstring_view(text) : std::wstring_view();
}

void CMesh::addPolygon(const AcArray<AcGePoint3d>& points, const MaterialData& material)
{
    // The count and each point are taken before the vertex list grows, which keeps a call with
    // the mesh's own vertex list as `points` well defined.
    const int count = points.length();
    reserveVertices(count);
    auto polygon = std::make_unique<CPolygon>();
    polygon->vertexIndices.setLogicalLength(count);
    for (int i = 0; i < count; ++i)
    {
        const AcGePoint3d corner = points[i];
        polygon->vertexIndices[i] = m_vertexIndex.findOrAppend(vertices, corner);
    }
    polygon->materialIndex = materialIndexOf(material);
    registerMaterial(polygon->materialIndex);
    polygons.append(polygon.release());
}

void CMesh::addIndexedPolygon(std::span<const int> corners, std::span<const AcGePoint3d> points,
                              std::vector<int>& merged, int materialIndex)
{
    const int count = static_cast<int>(corners.size());
    reserveVertices(count);
    auto polygon = std::make_unique<CPolygon>();
    polygon->vertexIndices.setLogicalLength(count);
    for (int i = 0; i < count; ++i)
    {
        const auto point = static_cast<std::size_t>(corners[static_cast<std::size_t>(i)]);
        int& vertex = merged[point];
        if (vertex < 0)
        {
            // The first stored vertex within the tolerance stays the first: later vertices come
            // after it. A point that is not finite equals nothing, itself included, so it is
            // looked up (and appended) every time, as addPolygon does.
            const int found = m_vertexIndex.findOrAppend(vertices, points[point]);
            if (std::isfinite(points[point].x) && std::isfinite(points[point].y) &&
                std::isfinite(points[point].z))
                vertex = found;
            polygon->vertexIndices[i] = found;
        }
        else
            polygon->vertexIndices[i] = vertex;
    }
    polygon->materialIndex = materialIndex;
    registerMaterial(materialIndex);
    polygons.append(polygon.release());
}

int CMesh::materialIndexOf(const MaterialData& material)
{
    MaterialManager* table = materialManager();
    if (table == nullptr)
        acrx_abort(L"addPolygon(): No material table");
    const int index = table->find(material);
    return index != -1 ? index : table->add(material);
}

void CMesh::reserveVertices(int corners)
{
    // Room for every corner of the face at once: a mesh of one face (most entities) holds exactly
    // its points instead of a list grown step by step, and larger meshes still double.
    const int needed = vertices.length() + corners;
    if (needed > vertices.physicalLength())
        vertices.setPhysicalLength(std::max(needed, 2 * vertices.physicalLength()));
}

void CMesh::registerMaterial(int materialIndex)
{
    // Most meshes use one or two materials: a scan of the list answers without a set.
    constexpr int kScanLimit = 16;
    if (materials.length() < kScanLimit)
    {
        m_listedMaterials.reset();
        if (!materials.contains(materialIndex))
            materials.append(materialIndex);
        return;
    }
    // The set mirrors the list; a list changed from outside is taken over before it is trusted.
    if (m_listedMaterials == nullptr ||
        m_listedMaterials->size() != static_cast<std::size_t>(materials.length()))
        m_listedMaterials =
            std::make_unique<std::unordered_set<int>>(materials.begin(), materials.end());
    if (m_listedMaterials->insert(materialIndex).second)
        materials.append(materialIndex);
}

namespace
{
// Renumbers a list of distinct material indices in place, keeping the first of any that become
// alike; answers the new length.
template <typename List>
std::size_t renumberList(List& list, std::size_t length, std::span<const int> newIndexOf)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < length; ++i)
    {
        const int renumbered = newIndexOf[static_cast<std::size_t>(list[i])];
        bool seen = false;
        for (std::size_t j = 0; j < kept && !seen; ++j)
            seen = list[j] == renumbered;
        if (!seen)
            list[kept++] = renumbered;
    }
    return kept;
}
} // namespace

void CMesh::renumberMaterials(std::span<const int> newIndexOf)
{
    for (CPolygon* polygon : polygons)
        polygon->materialIndex = newIndexOf[static_cast<std::size_t>(polygon->materialIndex)];
    materials.setLogicalLength(static_cast<int>(
        renumberList(materials, static_cast<std::size_t>(materials.length()), newIndexOf)));
    m_listedMaterials.reset();
    if (m_flat == nullptr)
        return;
    for (CWire& wire : m_flat->wires)
        wire.materialIndex = newIndexOf[static_cast<std::size_t>(wire.materialIndex)];
    for (CTextBlock& text : m_flat->texts)
        text.materialIndex = newIndexOf[static_cast<std::size_t>(text.materialIndex)];
    m_flat->materials.resize(renumberList(m_flat->materials, m_flat->materials.size(), newIndexOf));
}

CFlatContent& CMesh::flatForWrite()
{
    if (m_flat == nullptr)
        m_flat = std::make_unique<CFlatContent>();
    return *m_flat;
}

void CMesh::addWire(std::span<const AcGePoint3d> points, int materialIndex)
{
    if (points.size() < 2)
        return;
    reserveVertices(static_cast<int>(points.size()));
    CWire wire;
    wire.materialIndex = materialIndex;
    wire.vertexIndices.reserve(points.size());
    for (const AcGePoint3d& point : points)
        wire.vertexIndices.push_back(m_vertexIndex.findOrAppend(vertices, point));
    CFlatContent& flat = flatForWrite();
    flat.registerMaterial(materialIndex);
    flat.wires.push_back(std::move(wire));
}

void CMesh::addText(CTextBlock text)
{
    CFlatContent& flat = flatForWrite();
    flat.registerMaterial(text.materialIndex);
    flat.texts.push_back(std::move(text));
}
