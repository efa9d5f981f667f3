// The write sequence: header, optional nodes, the root node, one node per layer and one per
// entity with its shapes. Each function writes its node's lines in file order.
#include "vrml/CstImpStreamVrml.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>

#include "app/ModuleFile.h"
#include "app/ModuleVersionInfo.h"
#include "capture/CMesh.h"
#include "host/db/AcDbCaseFold.h"
#include "host/ge/AcGeTol.h"
#include "prefs/LumoraPreferences.h"
#include "vrml/MaterialManager.h"
#include "vrml/NumberFormat.h"
#include "vrml/SceneTime.h"

namespace
{
LumoraPreferences& preferences() { return *LumoraPreferences::getInstance(); }

// Layer names compare without regard to case. The order is that of case-folded code points,
// the same on every machine, so that one drawing always gives the same file.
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

void appendInteger(std::wstring& text, int value)
{
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    for (const char* c = digits; c != end; ++c)
        text += static_cast<wchar_t>(*c);
}

// An address in this module, to find the module's own file.
const int kModuleAnchor = 0;

// The version of the module's file, read once per process: the code running is the code that was
// loaded, even when the file on disk is replaced meanwhile, and reading the file for every export
// would cost more than the rest of a small one.
const ModuleVersionInfo& moduleVersion()
{
    static const ModuleVersionInfo version = [] {
        ModuleVersionInfo info;
        readModuleVersion(info, moduleInstanceOf(&kModuleAnchor), nullptr, nullptr);
        if (info.productVersion.empty())
            info.productVersion = kFallbackProductVersion;
        if (info.fileVersion.empty())
            info.fileVersion = kFallbackFileVersion;
        return info;
    }();
    return version;
}
} // namespace

bool CstImpStreamVrml::write(const wchar_t* fileName)
{
    closeFile();
    clearError();
    m_unwritableValues = 0;
    if (m_meshes.isEmpty())
        return false;
    if (!openFile(fileName))
        return false;
    writeHeader();
    const LumoraPreferences& settings = preferences();
    if (settings.saveDefaultViewpoint())
        writeDefaultViewpoint();
    if (settings.saveStandardViewpoints())
        writeStandardViewpoints();
    if (settings.saveViewsAsViewpoints())
        writeViews();
    if (settings.isBackgroundEnabled())
        writeBackground();
    writeRootAndLayers();
    writeSubstitutionNote();
    closeFile();
    return !hasError();
}

void CstImpStreamVrml::writeHeader()
{
    const ModuleVersionInfo& version = moduleVersion();
    line(0, L"#VRML V2.0 utf8\n\n");
    line(0, L"# Produced by Morvel Lumora for AutoCAD\n");
    line(0, L"# Version: " + version.productVersion + L" (build " + version.fileVersion + L")\n");
    line(0, L"# Date: " + sceneDateText(sceneTime()) + L"\n\n");
}

void CstImpStreamVrml::writeRootAndLayers()
{
    const std::wstring rootName = identifierOr(m_modelName, kEmptyModelName);
    noteNodeName(rootName);
    line(m_depth, L"DEF " + rootName + L" Transform {\n");
    m_depth += 1;
    line(m_depth, L"children [\n");
    m_depth += 1;

    sortMeshesByLayer();
    // A layer node opens for the first mesh with faces whatever its layer is called, so that a
    // mesh on a layer without a name sits in a layer node like every other.
    bool layerOpen = false;
    std::wstring currentKey;
    for (CMesh* mesh : m_meshes)
    {
        if (mesh->polygons.isEmpty())
            continue;
        const std::wstring key = layerKey(mesh->layer);
        if (!layerOpen || key != currentKey)
        {
            if (layerOpen)
                closeGroup();
            currentKey = key;
            openLayerNode(mesh->layer, m_depth);
            layerOpen = true;
        }
        writeMesh(mesh);
    }
    if (layerOpen)
        closeGroup();
    closeGroup();
}

void CstImpStreamVrml::sortMeshesByLayer()
{
    std::vector<std::pair<std::wstring, CMesh*>> keyed;
    keyed.reserve(static_cast<std::size_t>(m_meshes.length()));
    for (CMesh* mesh : m_meshes)
        keyed.emplace_back(layerKey(mesh->layer), mesh);
    // Stable: meshes of one layer keep the order of their entities, in every write.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int i = 0; i < m_meshes.length(); ++i)
        m_meshes[i] = keyed[static_cast<std::size_t>(i)].second;
}

void CstImpStreamVrml::openLayerNode(const std::wstring& layer, int level)
{
    // The prefix is joined as stored, but the joined name is cleaned once more: a prefix holding a
    // point or a blank would otherwise end the DEF name early and make the file unreadable.
    std::wstring name = std::wstring(preferences().layerPrefix()) + L"_" + identifierOr(layer, kEmptyLayerName);
    makeIdentifier(name);
    noteNodeName(name);
    line(level, L"DEF " + name + L" Transform {\n");
    m_depth = level + 1;
    line(m_depth, L"children [\n");
    m_depth += 1;
}

void CstImpStreamVrml::writeMesh(CMesh* mesh)
{
    if (mesh == nullptr || mesh->polygons.isEmpty())
        return;
    const int d = m_depth;
    const AnchorInfo* anchor = preferences().includeHyperlinkInfo() ? anchorOf(mesh) : nullptr;
    if (anchor != nullptr)
    {
        line(d, L"Anchor {\n");
        m_depth = d + 1;
        if (!anchor->url.empty())
            line(d + 1, L"url \"" + escapeQuoted(anchor->url) + L"\"\n");
        if (!anchor->description.empty())
            line(d + 1, L"description \"" + escapeQuoted(anchor->description) + L"\"\n");
        line(d + 1, L"children [\n");
        m_depth = d + 2;
    }
    const int e = m_depth;

    const std::wstring name = identifierOr(mesh->name, kEmptyEntityName);
    noteNodeName(name);
    line(e, L"DEF " + name + L" Transform {\n");
    m_depth = e + 1;
    line(e + 1, L"children [\n");
    m_depth = e + 2;

    const std::vector<std::vector<const CPolygon*>> faces = facesByMaterial(*mesh);
    for (std::size_t i = 0; i < faces.size(); ++i)
        writeShape(*mesh, mesh->materials[static_cast<int>(i)], faces[i], e + 2);

    closeGroup();
    if (anchor != nullptr)
    {
        m_depth = d + 1;
        line(d + 1, L"]\n");
        m_depth = d;
        line(d, L"}\n");
    }
}

void CstImpStreamVrml::writeShape(const CMesh& mesh, int materialIndex, const std::vector<const CPolygon*>& faces,
                                  int level)
{
    MaterialData material;
    if (const MaterialManager* table = materialManager())
        table->getAt(materialIndex, material);

    line(level, L"Shape {\n");
    writeAppearance(material);
    m_depth = level + 1;
    line(level + 1, L"geometry IndexedFaceSet {\n");
    m_depth = level + 2;
    writeFaceSetGeometry(mesh, faces, level + 2);

    // A negative angle is no crease angle a VRML file may hold; like 0 it gives a faceted look.
    const double creaseAngle = preferences().creaseAngle();
    if (creaseAngle > AcGeContext::gTol.equalPoint())
        line(level + 2, L"creaseAngle " + numberText(creaseAngle) + L"\n");
    line(level + 2, L"solid FALSE\n");
    m_depth = level + 1;
    line(level + 1, L"}\n");
    m_depth = level;
    line(level, L"}\n");
}

std::vector<std::vector<const CPolygon*>> CstImpStreamVrml::facesByMaterial(const CMesh& mesh)
{
    std::vector<std::vector<const CPolygon*>> lists(static_cast<std::size_t>(mesh.materials.length()));
    std::unordered_map<int, std::size_t> listOf;
    for (int i = 0; i < mesh.materials.length(); ++i)
        listOf.emplace(mesh.materials[i], static_cast<std::size_t>(i));
    for (const CPolygon* polygon : mesh.polygons)
        if (const auto found = listOf.find(polygon->materialIndex); found != listOf.end())
            lists[found->second].push_back(polygon);
    return lists;
}

void CstImpStreamVrml::writeFaceSetGeometry(const CMesh& mesh, const std::vector<const CPolygon*>& faces, int level)
{
    // The shape's own point list: the mesh vertices its faces use, in order of first use. A corner
    // outside the mesh's vertex list (a mesh filled by hand) is left out rather than read.
    const int vertexCount = mesh.vertices.length();
    m_pointPosition.assign(static_cast<std::size_t>(vertexCount), -1);
    std::vector<int> points;
    for (const CPolygon* face : faces)
        for (const int vertex : face->vertexIndices)
            if (vertex >= 0 && vertex < vertexCount && m_pointPosition[static_cast<std::size_t>(vertex)] < 0)
            {
                m_pointPosition[static_cast<std::size_t>(vertex)] = static_cast<int>(points.size());
                points.push_back(vertex);
            }

    const LumoraPreferences& settings = preferences();
    const bool flipYZ = settings.flipYZ();
    const int decimalPlaces = settings.decimalPlaces();
    const std::wstring itemIndent = indentText(level + 2, settings.indentType(), settings.indentSize());

    // The item lines go out in chunks of many lines: the bytes are the same, the calls far fewer.
    line(level, L"coord Coordinate {\n");
    line(level + 1, L"point [\n");
    m_lineText.clear();
    for (const int vertex : points)
    {
        m_lineText += itemIndent;
        appendPointText(m_lineText, mesh.vertices[vertex], flipYZ, decimalPlaces);
        m_lineText += L'\n';
        writeChunkWhenFull();
    }
    writeChunk();
    line(level + 1, L"]\n");
    line(level, L"}\n");

    const std::wstring faceIndent = indentText(level + 1, settings.indentType(), settings.indentSize());
    line(level, L"coordIndex [\n");
    for (const CPolygon* face : faces)
    {
        m_lineText += faceIndent;
        for (const int vertex : face->vertexIndices)
            if (vertex >= 0 && vertex < vertexCount)
            {
                appendInteger(m_lineText, m_pointPosition[static_cast<std::size_t>(vertex)]);
                m_lineText += L' ';
            }
        m_lineText += L"-1\n";
        writeChunkWhenFull();
    }
    writeChunk();
    line(level, L"]\n");
}

void CstImpStreamVrml::writeChunkWhenFull()
{
    constexpr std::size_t kChunkCharacters = 16 * 1024;
    if (m_lineText.size() >= kChunkCharacters)
        writeChunk();
}

void CstImpStreamVrml::writeChunk()
{
    if (!m_lineText.empty())
        writeText(m_lineText.c_str());
    m_lineText.clear();
}

void CstImpStreamVrml::appendPointText(std::wstring& text, const AcGePoint3d& point, bool flipYZ, int decimalPlaces)
{
    const double values[3] = {point.x, flipYZ ? point.z : point.y, flipYZ ? -point.y : point.z};
    char digits[kMaxFixedLength];
    for (int i = 0; i < 3; ++i)
    {
        if (i > 0)
            text += L' ';
        const bool writable = isWritable(values[i]);
        if (!writable)
            ++m_unwritableValues;
        // The number rule of every writer (a value a file cannot hold is 0), without the
        // temporary text a widening append would make for each of a million numbers.
        const char* end = formatFixed(writable ? values[i] : 0.0, decimalPlaces, digits, digits + sizeof digits).end;
        for (const char* c = digits; c != end; ++c)
            text += static_cast<wchar_t>(*c);
    }
}

std::wstring CstImpStreamVrml::numberText(double value)
{
    if (!isWritable(value))
        ++m_unwritableValues;
    return formatNumbers(1, value);
}

std::wstring CstImpStreamVrml::unitNumberText(double value)
{
    if (!isWritable(value))
        return numberText(value);
    return formatNumbers(1, std::clamp(value, 0.0, 1.0));
}

void CstImpStreamVrml::writeSubstitutionNote()
{
    if (m_unwritableValues == 0)
        return;
    line(0, L"# " + std::to_wstring(m_unwritableValues) + L" values that were not finite numbers within the "
                                                          L"float range were written as 0\n");
}
