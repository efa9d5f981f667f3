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

#include "model/CMesh.h"
#include "host/db/AcDbCaseFold.h"
#include "host/ge/AcGeTol.h"
#include "prefs/LumoraPreferences.h"
#include "model/MaterialManager.h"
#include "vrml/NumberFormat.h"
#include "vrml/SceneTime.h"
#include "vrml/SceneVersion.h"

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

// The DEF name of an entity whose name cleans to nothing.
constexpr std::string_view kEmptyEntityNameText = "Entity";

// The number text of the writer's primitives (a value a file cannot hold is 0), appended.
void appendFixed(std::string& text, double value, int decimalPlaces)
{
    char digits[kMaxFixedLength];
    text.append(digits, formatFixed(isWritable(value) ? value : 0.0, decimalPlaces, digits,
                                    digits + sizeof digits)
                            .end);
}
} // namespace

void CstImpStreamVrml::takeIndentSettings()
{
    const LumoraPreferences& settings = preferences();
    const int type = settings.indentType();
    const int size = settings.indentSize();
    m_indentCharacter = type == LumoraPreferences::kIndentTabs ? '\t' : ' ';
    // The indentation of indentText(): nothing for another type or a size of 0 or less.
    const bool indented = type == LumoraPreferences::kIndentSpaces || type == LumoraPreferences::kIndentTabs;
    m_indentWidth = indented && size > 0 ? static_cast<std::size_t>(std::min(size, kMaxIndentSize)) : 0;
}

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
    const SceneVersion& version = sceneVersion();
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

    const std::vector<int> layerRanks = sortMeshesByLayer();
    // A layer node opens for the first mesh with faces whatever its layer is called, so that a
    // mesh on a layer without a name sits in a layer node like every other.
    bool layerOpen = false;
    int currentRank = 0;
    for (int i = 0; i < m_meshes.length(); ++i)
    {
        CMesh* mesh = m_meshes[i];
        if (mesh->polygons.isEmpty())
            continue;
        const int rank = layerRanks[static_cast<std::size_t>(i)];
        if (!layerOpen || rank != currentRank)
        {
            if (layerOpen)
                closeGroup();
            currentRank = rank;
            openLayerNode(mesh->layer, m_depth);
            layerOpen = true;
        }
        writeMesh(mesh);
    }
    if (layerOpen)
        closeGroup();
    closeGroup();
}

std::vector<int> CstImpStreamVrml::sortMeshesByLayer()
{
    // A drawing has few layers and many entities: each distinct layer name is folded once, the
    // distinct keys are sorted, and the meshes are dealt out to their keys in their own order.
    // That is the order of a stable sort by key, so meshes of one layer keep the order of their
    // entities in every write. Returns, per mesh in the new order, the rank of its key.
    std::unordered_map<std::wstring_view, int> keyOfName; // into the meshes' own layer texts
    std::unordered_map<std::wstring, int> keyOfFolded;
    std::vector<std::wstring> keys;
    std::vector<int> keyOfMesh(static_cast<std::size_t>(m_meshes.length()));
    const std::wstring* previous = nullptr; // entities come in runs of one layer
    int previousKey = 0;
    for (int i = 0; i < m_meshes.length(); ++i)
    {
        const std::wstring& layer = m_meshes[i]->layer;
        if (previous == nullptr || layer != *previous)
        {
            auto named = keyOfName.find(layer);
            if (named == keyOfName.end())
            {
                std::wstring folded = layerKey(layer);
                const auto [entry, added] = keyOfFolded.emplace(folded, static_cast<int>(keys.size()));
                if (added)
                    keys.push_back(std::move(folded));
                named = keyOfName.emplace(layer, entry->second).first;
            }
            previous = &layer;
            previousKey = named->second;
        }
        keyOfMesh[static_cast<std::size_t>(i)] = previousKey;
    }
    std::vector<int> byKey(keys.size());
    for (std::size_t k = 0; k < byKey.size(); ++k)
        byKey[k] = static_cast<int>(k);
    std::sort(byKey.begin(), byKey.end(), [&keys](int a, int b)
              { return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)]; });
    std::vector<int> rankOfKey(keys.size());
    for (std::size_t r = 0; r < byKey.size(); ++r)
        rankOfKey[static_cast<std::size_t>(byKey[r])] = static_cast<int>(r);

    // Counting sort by rank.
    std::vector<int> start(keys.size() + 1, 0);
    for (const int key : keyOfMesh)
        ++start[static_cast<std::size_t>(rankOfKey[static_cast<std::size_t>(key)]) + 1];
    for (std::size_t r = 1; r < start.size(); ++r)
        start[r] += start[r - 1];
    std::vector<CMesh*> sorted(keyOfMesh.size());
    std::vector<int> ranks(keyOfMesh.size());
    for (int i = 0; i < m_meshes.length(); ++i)
    {
        const int rank = rankOfKey[static_cast<std::size_t>(keyOfMesh[static_cast<std::size_t>(i)])];
        const auto place = static_cast<std::size_t>(start[static_cast<std::size_t>(rank)]++);
        sorted[place] = m_meshes[i];
        ranks[place] = rank;
    }
    for (int i = 0; i < m_meshes.length(); ++i)
        m_meshes[i] = sorted[static_cast<std::size_t>(i)];
    return ranks;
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
    takeIndentSettings();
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

    m_identifier.clear();
    appendIdentifier(m_identifier, mesh->name);
    if (m_identifier.empty())
        m_identifier = kEmptyEntityNameText;
    noteNodeName(m_identifier);
    put(e, "DEF ", m_identifier, " Transform {\n");
    m_depth = e + 1;
    put(e + 1, "children [\n");
    m_depth = e + 2;

    if (mesh->materials.length() == 1)
    {
        // One shape holding every face: the common case needs no grouping.
        const int materialIndex = mesh->materials[0];
        m_shapeFaces.clear();
        for (const CPolygon* polygon : mesh->polygons)
            if (polygon->materialIndex == materialIndex)
                m_shapeFaces.push_back(polygon);
        writeShape(*mesh, materialIndex, m_shapeFaces, e + 2);
    }
    else
    {
        const std::vector<std::vector<const CPolygon*>> faces = facesByMaterial(*mesh);
        for (std::size_t i = 0; i < faces.size(); ++i)
            writeShape(*mesh, mesh->materials[static_cast<int>(i)], faces[i], e + 2);
    }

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

    put(level, "Shape {\n");
    writeAppearance(material);
    m_depth = level + 1;
    put(level + 1, "geometry IndexedFaceSet {\n");
    m_depth = level + 2;
    writeFaceSetGeometry(mesh, faces, level + 2);

    // A negative angle is no crease angle a VRML file may hold; like 0 it gives a faceted look.
    const double creaseAngle = preferences().creaseAngle();
    if (creaseAngle > AcGeContext::gTol.equalPoint())
    {
        std::string angle;
        appendNumberText(angle, creaseAngle);
        put(level + 2, "creaseAngle ", angle, "\n");
    }
    put(level + 2, "solid FALSE\n");
    m_depth = level + 1;
    put(level + 1, "}\n");
    m_depth = level;
    put(level, "}\n");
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
    takeIndentSettings();
    // The shape's own point list: the mesh vertices its faces use, in order of first use. A corner
    // outside the mesh's vertex list (a mesh filled by hand) is left out rather than read.
    const int vertexCount = mesh.vertices.length();
    m_pointPosition.assign(static_cast<std::size_t>(vertexCount), -1);
    m_shapePoints.clear();
    for (const CPolygon* face : faces)
        for (const int vertex : face->vertexIndices)
            if (vertex >= 0 && vertex < vertexCount && m_pointPosition[static_cast<std::size_t>(vertex)] < 0)
            {
                m_pointPosition[static_cast<std::size_t>(vertex)] = static_cast<int>(m_shapePoints.size());
                m_shapePoints.push_back(vertex);
            }

    const LumoraPreferences& settings = preferences();
    const bool flipYZ = settings.flipYZ();
    const int decimalPlaces = settings.decimalPlaces();

    put(level, "coord Coordinate {\n");
    put(level + 1, "point [\n");
    for (const int vertex : m_shapePoints)
    {
        char* out = beginLine(level + 2, 3 * kMaxFixedLength + 3);
        if (out == nullptr)
        {
            // Nothing is written, but the values a file cannot hold are counted all the same.
            char scratch[3 * kMaxFixedLength + 3];
            writePointText(scratch, mesh.vertices[vertex], flipYZ, decimalPlaces);
            continue;
        }
        out = writePointText(out, mesh.vertices[vertex], flipYZ, decimalPlaces);
        *out++ = '\n';
        endLine(out);
    }
    put(level + 1, "]\n");
    put(level, "}\n");

    put(level, "coordIndex [\n");
    constexpr std::size_t kIndexRoom = 12; // the digits of an int and a blank
    for (const CPolygon* face : faces)
    {
        char* out = beginLine(level + 1, kIndexRoom * static_cast<std::size_t>(face->vertexIndices.length()) + 3);
        if (out == nullptr)
            continue;
        for (const int vertex : face->vertexIndices)
            if (vertex >= 0 && vertex < vertexCount)
            {
                out = std::to_chars(out, out + kIndexRoom, m_pointPosition[static_cast<std::size_t>(vertex)]).ptr;
                *out++ = ' ';
            }
        std::memcpy(out, "-1\n", 3);
        endLine(out + 3);
    }
    put(level, "]\n");
}

char* CstImpStreamVrml::writePointText(char* out, const AcGePoint3d& point, bool flipYZ, int decimalPlaces)
{
    const double values[3] = {point.x, flipYZ ? point.z : point.y, flipYZ ? -point.y : point.z};
    for (int i = 0; i < 3; ++i)
    {
        if (i > 0)
            *out++ = ' ';
        // The number rule of every writer: a value a file cannot hold is written as 0.
        const bool writable = isWritable(values[i]);
        if (!writable)
            ++m_unwritableValues;
        out = writable ? writeCoordinate(out, values[i], decimalPlaces)
                       : formatFixed(0.0, decimalPlaces, out, out + kMaxFixedLength).end;
    }
    return out;
}

char* CstImpStreamVrml::writeCoordinate(char* out, double value, int decimalPlaces)
{
    // Neighbouring faces share their corners, and a grid its columns and rows: most coordinates
    // were written a moment ago. Their texts are kept by value and number of decimals.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const std::size_t slot = static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ULL) >> 55) &
                             (kCoordinateTexts - 1);
    CoordinateText& kept = m_coordinateTexts[slot];
    if (kept.length != 0 && kept.bits == bits && kept.decimalPlaces == decimalPlaces)
    {
        std::memcpy(out, kept.text, sizeof kept.text);
        return out + kept.length;
    }
    char* end = formatFixed(value, decimalPlaces, out, out + kMaxFixedLength).end;
    const auto length = static_cast<std::size_t>(end - out);
    if (length <= sizeof kept.text)
    {
        kept.bits = bits;
        kept.decimalPlaces = decimalPlaces;
        kept.length = static_cast<unsigned char>(length);
        std::memcpy(kept.text, out, length);
    }
    return end;
}

void CstImpStreamVrml::appendNumberText(std::string& text, double value)
{
    if (!isWritable(value))
        ++m_unwritableValues;
    appendFixed(text, value, currentDecimalPlaces());
}

void CstImpStreamVrml::appendUnitNumberText(std::string& text, double value)
{
    if (!isWritable(value))
        appendNumberText(text, value);
    else
        appendFixed(text, std::clamp(value, 0.0, 1.0), currentDecimalPlaces());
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
