#include "capture/CMesh.h"

#include <memory>

#include "host/rx/acrxAbort.h"
#include "vrml/MaterialManager.h"

CMesh::CMesh() = default;

CMesh::~CMesh()
{
    for (CPolygon* polygon : polygons)
        delete polygon;
}

void CMesh::setName(const wchar_t* text)
{
    name = text != nullptr ? text : L"";
}

void CMesh::setLayer(const wchar_t* text)
{
    layer = text != nullptr ? text : L"";
}

void CMesh::addPolygon(const AcArray<AcGePoint3d>& points, const MaterialData& material)
{
    // The count and each point are taken before the vertex list grows, which keeps a call with
    // the mesh's own vertex list as `points` well defined.
    const int count = points.length();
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

int CMesh::materialIndexOf(const MaterialData& material)
{
    MaterialManager* table = materialManager();
    if (table == nullptr)
        acrx_abort(L"addPolygon(): No material table");
    const int index = table->find(material);
    return index != -1 ? index : table->add(material);
}

void CMesh::registerMaterial(int materialIndex)
{
    // The set mirrors the list; a list changed from outside is taken over before it is trusted.
    if (m_listedMaterials.size() != static_cast<std::size_t>(materials.length()))
        m_listedMaterials = std::unordered_set<int>(materials.begin(), materials.end());
    if (m_listedMaterials.insert(materialIndex).second)
        materials.append(materialIndex);
}
