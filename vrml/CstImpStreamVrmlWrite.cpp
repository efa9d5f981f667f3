// The write sequence: header, optional nodes, the root node, one node per layer and one per
// entity with its shapes. Each function writes its node's lines in file order.
#include "vrml/CstImpStreamVrml.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "host/db/AcDbCaseFold.h"
#include "host/ge/AcGeTol.h"
#include "host/win/WideCollation.h"
#include "model/CMesh.h"
#include "model/MaterialManager.h"
#include "prefs/LumoraPreferences.h"
#include "vrml/CMeshSource.h"
#include "vrml/NumberFormat.h"
#include "vrml/SceneTime.h"
#include "vrml/SceneVersion.h"

namespace
{
LumoraPreferences& preferences()
{
    return *LumoraPreferences::getInstance();
}

// Layer names that differ only in case are one layer (one layer node, named as its first mesh's
// layer is).
std::wstring layerKey(const std::wstring& layer)
{
    std::wstring key(layer);
    for (wchar_t& c : key)
        c = acdbFoldCase(c);
    return key;
}

// A name for a DEF line: cleaned, and never empty.
std::wstring identifierOr(std::wstring text, const wchar_t* whenEmpty)
{
    CVrmlTextOutput::makeIdentifier(text);
    return text.empty() ? std::wstring(whenEmpty) : text;
}

// The DEF name of an entity whose name cleans to nothing.
constexpr std::string_view kEmptyEntityNameText = "Entity";
} // namespace

void CstImpStreamVrml::takeSettings()
{
    const LumoraPreferences& stored = preferences();
    Settings& taken = m_settings;
    taken.flipYZ = stored.flipYZ();
    taken.reuseMaterial = stored.reuseMaterial();
    taken.includeHyperlinkInfo = stored.includeHyperlinkInfo();
    taken.saveDefaultViewpoint = stored.saveDefaultViewpoint();
    taken.saveStandardViewpoints = stored.saveStandardViewpoints();
    taken.saveViewsAsViewpoints = stored.saveViewsAsViewpoints();
    taken.isBackgroundEnabled = stored.isBackgroundEnabled();
    taken.creaseAngle = stored.creaseAngle();
    taken.layerPrefix = stored.layerPrefix();
    taken.skyColor = static_cast<unsigned>(stored.skyColor());
    taken.groundColor = static_cast<unsigned>(stored.groundColor());
    taken.compression = stored.compression();
    setIndentation(out(), stored.indentType(), stored.indentSize());
    numbers().setDecimalPlaces(stored.decimalPlaces());
}

bool CstImpStreamVrml::write(const wchar_t* fileName)
{
    closeFile();
    clearError();
    resetUnwritableValueCount();
    if (meshCount() == 0)
        return false;
    if (!openFile(fileName))
        return false;
    writeHeader();
    if (m_settings.saveDefaultViewpoint)
        writeDefaultViewpoint();
    if (m_settings.saveStandardViewpoints)
        writeStandardViewpoints();
    if (m_settings.saveViewsAsViewpoints)
        writeViews();
    if (m_settings.isBackgroundEnabled)
        writeBackground();
    writeRootAndLayers();
    writeSubstitutionNote();
    closeFile();
    return !hasError();
}

void CstImpStreamVrml::writeHeader()
{
    // The header stands at the margin wherever the writer's depth is.
    out().lineAtMargin("#VRML V2.0 utf8");
    out().lineAtMargin();
    writeProductComment();
}

void CstImpStreamVrml::writeProductComment()
{
    const SceneVersion& version = sceneVersion();
    using Utf16 = CVrmlLineWriter::Utf16;
    out().lineAtMargin("# Produced by Morvel Lumora for AutoCAD");
    out().lineAtMargin("# Version: ", Utf16{version.productVersion}, " (build ",
                       Utf16{version.fileVersion}, ")");
    out().lineAtMargin("# Date: ", Utf16{sceneDateText(sceneTime())});
    out().lineAtMargin();
}

void CstImpStreamVrml::writeRootAndLayers()
{
    const std::wstring rootName = identifierOr(m_modelName, kEmptyModelName);
    noteNodeName(rootName);
    out().line("DEF ", CVrmlLineWriter::Utf16{rootName}, " Transform {");
    out().line("children [");

    // The pipeline's formatters are writers of this class: a derived writer's node functions
    // are its own, and it writes its meshes one after the other.
    if (m_meshSource != nullptr)
        writeLayersInPipeline(sourceMeshesByLayer());
    else if (writesFromMeshSource())
        writeLayersInPipeline(LayerOrder{.meshes = {}, .ranks = sortMeshesByLayer()});
    else
        writeLayersInOrder(sortMeshesByLayer());
    closeGroup();
}

void CstImpStreamVrml::writeLayersInOrder(const std::vector<int>& layerRanks)
{
    // A layer node opens for the first mesh with faces whatever its layer is called, so that a
    // mesh on a layer without a name sits in a layer node like every other.
    bool layerOpen = false;
    int currentRank = 0;
    const AcArray<CMesh*>& meshes = m_capture.meshes();
    for (int i = 0; i < meshes.length(); ++i)
    {
        CMesh* mesh = meshes[i];
        if (!mesh->hasContent())
            continue;
        const int rank = layerRanks[static_cast<std::size_t>(i)];
        if (!layerOpen || rank != currentRank)
        {
            if (layerOpen)
                closeGroup();
            currentRank = rank;
            openLayerNode(mesh->layer);
            layerOpen = true;
        }
        writeMesh(mesh);
    }
    if (layerOpen)
        closeGroup();
}

namespace
{
// Per mesh, the rank of its layer among the drawing's layers. A drawing has few layers and many
// entities: each distinct layer name is folded once and the distinct keys are sorted. Layers are
// ordered as the run-time compares texts without regard to case (_wcsicoll), the same on every
// machine, so that one drawing always gives the same file. `layerOf(i)` is mesh i's layer text,
// which stays while the ranks are made. Answers the ranks and how many there are.
template <class LayerOf>
std::pair<std::vector<int>, std::size_t> layerRanksOf(std::size_t count, const LayerOf& layerOf)
{
    std::unordered_map<std::wstring_view, int> keyOfName; // into the meshes' own layer texts
    std::unordered_map<std::wstring, int> keyOfFolded;
    std::vector<std::wstring> keys;
    std::vector<int> keyOfMesh(count);
    const std::wstring* previous = nullptr; // entities come in runs of one layer
    int previousKey = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::wstring& layer = layerOf(i);
        if (previous == nullptr || layer != *previous)
        {
            auto named = keyOfName.find(layer);
            if (named == keyOfName.end())
            {
                std::wstring folded = layerKey(layer);
                const auto [entry, added] =
                    keyOfFolded.emplace(folded, static_cast<int>(keys.size()));
                if (added)
                    keys.push_back(std::move(folded));
                named = keyOfName.emplace(layer, entry->second).first;
            }
            previous = &layer;
            previousKey = named->second;
        }
        keyOfMesh[i] = previousKey;
    }
    std::vector<int> byKey(keys.size());
    for (std::size_t k = 0; k < byKey.size(); ++k)
        byKey[k] = static_cast<int>(k);
    std::sort(byKey.begin(), byKey.end(),
              [&keys](int a, int b)
              {
                  return _wcsicoll(keys[static_cast<std::size_t>(a)].c_str(),
                                   keys[static_cast<std::size_t>(b)].c_str()) < 0;
              });
    std::vector<int> rankOfKey(keys.size());
    for (std::size_t r = 0; r < byKey.size(); ++r)
        rankOfKey[static_cast<std::size_t>(byKey[r])] = static_cast<int>(r);
    for (int& key : keyOfMesh)
        key = rankOfKey[static_cast<std::size_t>(key)];
    return {std::move(keyOfMesh), keys.size()};
}

// The meshes dealt out to their ranks in their own order: the order of a stable sort by rank, so
// that meshes of one layer keep the order of their entities in every write. Answers, per place,
// the mesh's position before.
std::vector<std::uint32_t> stableOrderByRank(const std::vector<int>& rankOfMesh,
                                             std::size_t rankCount)
{
    std::vector<std::size_t> start(rankCount + 1, 0);
    for (const int rank : rankOfMesh)
        ++start[static_cast<std::size_t>(rank) + 1];
    for (std::size_t r = 1; r < start.size(); ++r)
        start[r] += start[r - 1];
    std::vector<std::uint32_t> order(rankOfMesh.size());
    for (std::size_t i = 0; i < rankOfMesh.size(); ++i)
        order[start[static_cast<std::size_t>(rankOfMesh[i])]++] = static_cast<std::uint32_t>(i);
    return order;
}
} // namespace

std::vector<int> CstImpStreamVrml::sortMeshesByLayer()
{
    // Sorts the writer's own meshes in place; returns, per mesh in the new order, its layer's
    // rank.
    AcArray<CMesh*>& meshes = m_capture.meshes();
    const auto count = static_cast<std::size_t>(meshes.length());
    const auto [rankOfMesh, rankCount] =
        layerRanksOf(count,
                     [&meshes](std::size_t i) -> const std::wstring&
                     { return meshes[static_cast<int>(i)]->layer; });
    const std::vector<std::uint32_t> order = stableOrderByRank(rankOfMesh, rankCount);
    std::vector<CMesh*> sorted(count);
    std::vector<int> ranks(count);
    for (std::size_t place = 0; place < count; ++place)
    {
        sorted[place] = meshes[static_cast<int>(order[place])];
        ranks[place] = rankOfMesh[order[place]];
    }
    for (std::size_t place = 0; place < count; ++place)
        meshes[static_cast<int>(place)] = sorted[place];
    return ranks;
}

CstImpStreamVrml::LayerOrder CstImpStreamVrml::sourceMeshesByLayer() const
{
    const std::span<const CMeshSource::MeshInfo> meshes = m_meshSource->meshes();
    const auto [rankOfMesh, rankCount] = layerRanksOf(
        meshes.size(), [meshes](std::size_t i) -> const std::wstring& { return *meshes[i].layer; });
    LayerOrder order;
    order.meshes = stableOrderByRank(rankOfMesh, rankCount);
    order.ranks.resize(order.meshes.size());
    for (std::size_t place = 0; place < order.meshes.size(); ++place)
        order.ranks[place] = rankOfMesh[order.meshes[place]];
    return order;
}

void CstImpStreamVrml::openLayerNode(const std::wstring& layer)
{
    // The prefix is joined as stored, but the joined name is cleaned once more: a prefix holding a
    // point or a blank would otherwise end the DEF name early and make the file unreadable.
    std::wstring name = m_settings.layerPrefix + L"_" + identifierOr(layer, kEmptyLayerName);
    makeIdentifier(name);
    noteNodeName(name);
    out().line("DEF ", CVrmlLineWriter::Utf16{name}, " Transform {");
    out().line("children [");
}

void CstImpStreamVrml::writeMesh(CMesh* mesh)
{
    if (mesh == nullptr || !mesh->hasContent())
        return;
    const AnchorInfo* anchor = m_settings.includeHyperlinkInfo ? anchorOf(mesh) : nullptr;
    if (anchor != nullptr)
        writeAnchoredMesh(*mesh, *anchor);
    else
        writeEntityNode(*mesh);
}

void CstImpStreamVrml::writeAnchoredMesh(const CMesh& mesh, const AnchorInfo& anchor)
{
    // The address and description are the drawing's texts: a quotation mark or a backslash in
    // them must not end the string.
    using Utf16 = CVrmlLineWriter::Utf16;
    out().line("Anchor {");
    if (!anchor.url.empty())
        out().line("url \"", Utf16{escapeQuoted(anchor.url)}, "\"");
    if (!anchor.description.empty())
        out().line("description \"", Utf16{escapeQuoted(anchor.description)}, "\"");
    out().line("children [");
    writeEntityNode(mesh);
    out().line("]");
    out().line("}");
}

void CstImpStreamVrml::writeEntityNode(const CMesh& mesh)
{
    m_identifier.clear();
    appendIdentifier(m_identifier, mesh.name.str());
    if (m_identifier.empty())
        m_identifier = kEmptyEntityNameText;
    noteNodeName(m_identifier);
    if (!mesh.polygons.isEmpty())
        countEntityNode();
    out().line("DEF ", m_identifier, " Transform {");
    out().line("children [");
    if (mesh.materials.length() == 1)
    {
        // One shape holding every face: the common case needs no grouping.
        const int materialIndex = mesh.materials[0];
        m_shapeFaces.clear();
        for (const CPolygon* polygon : mesh.polygons)
            if (polygon->materialIndex == materialIndex)
                m_shapeFaces.push_back(polygon);
        writeShape(mesh, materialIndex, m_shapeFaces);
    }
    else
    {
        const std::vector<std::vector<const CPolygon*>> faces = facesByMaterial(mesh);
        for (std::size_t i = 0; i < faces.size(); ++i)
            writeShape(mesh, mesh.materials[static_cast<int>(i)], faces[i]);
    }
    if (mesh.flat() != nullptr)
        writeFlatShapes(mesh);
    closeGroup();
}

void CstImpStreamVrml::writeShape(const CMesh& mesh, int materialIndex,
                                  const std::vector<const CPolygon*>& faces)
{
    out().line("Shape {");
    if (m_plannedShape != nullptr)
        writeNextPlannedAppearance();
    else
    {
        MaterialData material;
        if (const MaterialManager* table = materialManager())
            table->getAt(materialIndex, material);
        writeAppearance(material);
    }
    out().line("geometry IndexedFaceSet {");
    writeFaceSetGeometry(mesh, faces);
    // A negative angle is no crease angle a VRML file may hold; like 0 it gives a faceted look.
    if (m_settings.creaseAngle > AcGeContext::gTol.equalPoint())
        out().line("creaseAngle ", numbers().value(m_settings.creaseAngle));
    out().line("solid FALSE");
    out().line("}");
    out().line("}");
}

std::vector<std::vector<const CPolygon*>> CstImpStreamVrml::facesByMaterial(const CMesh& mesh)
{
    std::vector<std::vector<const CPolygon*>> lists(
        static_cast<std::size_t>(mesh.materials.length()));
    std::unordered_map<int, std::size_t> listOf;
    for (int i = 0; i < mesh.materials.length(); ++i)
        listOf.emplace(mesh.materials[i], static_cast<std::size_t>(i));
    for (const CPolygon* polygon : mesh.polygons)
        if (const auto found = listOf.find(polygon->materialIndex); found != listOf.end())
            lists[found->second].push_back(polygon);
    return lists;
}

void CstImpStreamVrml::writeFaceSetGeometry(const CMesh& mesh,
                                            const std::vector<const CPolygon*>& faces)
{
    m_faceSet.write(out(), numbers(), mesh, faces, m_settings.flipYZ);
    ++m_written.shapes;
    m_written.faces += static_cast<unsigned long>(faces.size());
    m_written.points += static_cast<unsigned long>(m_faceSet.pointCount());
}

void CstImpStreamVrml::writeSubstitutionNote()
{
    const unsigned long count = numbers().unwritableCount();
    if (count == 0)
        return;
    out().lineAtMargin("# ", std::to_string(count),
                       " values that were not finite numbers within the float range were written "
                       "as 0");
}
