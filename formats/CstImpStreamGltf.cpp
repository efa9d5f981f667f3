// The glTF writers: the scene as a glTF 2.0 document, its JSON and its one buffer.
#include "formats/CstImpStreamGltf.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "formats/TriangleGeometry.h"
#include "formats/WriterClass.h"
#include "host/win/FileReplacement.h"
#include "host/win/WidePath.h"
#include "host/win/WideText.h"
#include "model/CMesh.h"
#include "prefs/LumoraPreferences.h"
#include "vrml/CVrmlTextOutput.h"

using Json = nlohmann::json;

namespace
{
WriterClass g_gltfClass(L"CstImpStreamGltf", []() -> AcRxObject* { return new CstImpStreamGltf; });
WriterClass g_glbClass(L"CstImpStreamGlb", []() -> AcRxObject* { return new CstImpStreamGlb; });

constexpr int kFloat = 5126;
constexpr int kUnsignedInt = 5125;
constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;
constexpr int kTriangles = 4;
// VRML's Viewpoint fieldOfView, which glTF takes as the vertical one.
constexpr double kFieldOfView = 0.785398;
// The drawing's Z up turned onto the format's Y: a quarter turn about X, backwards.
constexpr double kHalfRoot = 0.7071067811865476;

std::string utf8(const std::wstring& text)
{
    return wideToUtf8(text);
}

double unit(double value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

Json colour(unsigned packed)
{
    double r = 0.0, g = 0.0, b = 0.0;
    CVrmlTextOutput::colorToRgb(static_cast<int>(packed), r, g, b);
    return Json::array({unit(r), unit(g), unit(b)});
}

// The metallic-roughness record of a material: diffuse -> base colour (black, which the VRML
// file shows white, white too), transparency -> alpha with blending, emissive -> emissive,
// shininess -> roughness 1 - shininess; no metal; both sides drawn, as "solid FALSE".
Json gltfMaterial(const MaterialData& material, int index)
{
    Json base = colour(material.diffuseColor() & 0xFFFFFF);
    if (base[0] == 0.0 && base[1] == 0.0 && base[2] == 0.0)
        base = Json::array({1.0, 1.0, 1.0});
    const double alpha = 1.0 - unit(material.transparency());
    base.push_back(alpha);
    Json record = {{"name", utf8(sceneMaterialName(index))},
                   {"pbrMetallicRoughness",
                    {{"baseColorFactor", base},
                     {"metallicFactor", 0.0},
                     {"roughnessFactor", 1.0 - unit(material.shininess())}}},
                   {"emissiveFactor", colour(material.emissiveColor() & 0xFFFFFF)},
                   {"doubleSided", true}};
    if (alpha < 1.0)
        record["alphaMode"] = "BLEND";
    return record;
}

// The point halfway between the lowest and highest corner of every written face.
AcGePoint3d modelCentre(const SceneContent& scene)
{
    double low[3] = {0, 0, 0}, high[3] = {0, 0, 0};
    bool any = false;
    for (const SceneContent::Layer& layer : scene.layers)
        for (const SceneContent::Entity& entity : layer.entities)
            for (const AcGePoint3d& p : entity.mesh->vertices)
            {
                const double xyz[3] = {p.x, p.y, p.z};
                for (int k = 0; k < 3; ++k)
                    if (std::isfinite(xyz[k]))
                    {
                        low[k] = any ? std::min(low[k], xyz[k]) : xyz[k];
                        high[k] = any ? std::max(high[k], xyz[k]) : xyz[k];
                    }
                any = true;
            }
    return {(low[0] + high[0]) / 2, (low[1] + high[1]) / 2, (low[2] + high[2]) / 2};
}

template <typename T> void appendBytes(std::string& to, const std::vector<T>& values)
{
    // glTF's buffers are little-endian, as this platform is.
    const std::size_t at = to.size();
    to.resize(at + values.size() * sizeof(T));
    if (!values.empty())
        std::memcpy(to.data() + at, values.data(), values.size() * sizeof(T));
}

// The .bin's name as a relative URI: its bytes outside the unreserved set percent-encoded.
std::string relativeUri(const std::string& name)
{
    static const char* const kHex = "0123456789ABCDEF";
    std::string uri;
    for (const char c : name)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~')
            uri += c;
        else
        {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 15];
        }
    }
    return uri;
}

// The camera's orientation as glTF's [x, y, z, w].
Json rotationOf(const Quaternion& q)
{
    return Json::array({q.x, q.y, q.z, q.w});
}

// The settings flipYZ off for a moment: the cameras are collected in the drawing's own frame,
// which the root node turns, as it turns the geometry.
class DrawingFrame
{
  public:
    DrawingFrame() : m_settings(*LumoraPreferences::getInstance()), m_flip(m_settings.flipYZ())
    {
        m_settings.setFlipYZ(false);
    }
    ~DrawingFrame() { m_settings.setFlipYZ(m_flip); }
    DrawingFrame(const DrawingFrame&) = delete;
    DrawingFrame& operator=(const DrawingFrame&) = delete;

  private:
    LumoraPreferences& m_settings;
    bool m_flip;
};
} // namespace

AcRxClass* CstImpStreamGltf::desc()
{
    return g_gltfClass.desc();
}
CstImpStreamGltf* CstImpStreamGltf::cast(const AcRxObject* object)
{
    return g_gltfClass.isKindOf(object)
               ? const_cast<CstImpStreamGltf*>(static_cast<const CstImpStreamGltf*>(object))
               : nullptr;
}
void CstImpStreamGltf::rxInit()
{
    g_gltfClass.rxInit();
}
void CstImpStreamGltf::rxUninit()
{
    g_gltfClass.rxUninit();
}
AcRxClass* CstImpStreamGltf::isA() const
{
    return desc();
}
CstImpStreamGltf::~CstImpStreamGltf() = default;

AcRxClass* CstImpStreamGlb::desc()
{
    return g_glbClass.desc();
}
CstImpStreamGlb* CstImpStreamGlb::cast(const AcRxObject* object)
{
    return g_glbClass.isKindOf(object)
               ? const_cast<CstImpStreamGlb*>(static_cast<const CstImpStreamGlb*>(object))
               : nullptr;
}
void CstImpStreamGlb::rxInit()
{
    g_glbClass.rxInit();
}
void CstImpStreamGlb::rxUninit()
{
    g_glbClass.rxUninit();
}
AcRxClass* CstImpStreamGlb::isA() const
{
    return desc();
}
CstImpStreamGlb::~CstImpStreamGlb() = default;

void CstImpStreamGltf::writeViewpoint(const Viewpoint& viewpoint, const wchar_t* name,
                                      const wchar_t* description)
{
    if (!m_collectingViews)
        return;
    SceneContent::View view;
    view.camera = viewpoint;
    view.name = name != nullptr ? name : L"";
    CVrmlTextOutput::makeIdentifier(view.name);
    if (view.name.empty())
        view.name = L"View";
    view.description = description != nullptr ? description : L"";
    m_views.push_back(std::move(view));
}

std::vector<SceneContent::View> CstImpStreamGltf::collectViews()
{
    const LumoraPreferences& settings = *LumoraPreferences::getInstance();
    const bool wantDefault = settings.saveDefaultViewpoint();
    const bool wantStandard = settings.saveStandardViewpoints();
    const bool wantViews = settings.saveViewsAsViewpoints();
    const DrawingFrame drawingFrame;
    m_views.clear();
    m_collectingViews = true;
    if (wantDefault)
        writeDefaultViewpoint();
    if (wantStandard)
        writeStandardViewpoints();
    if (wantViews)
        writeViews();
    m_collectingViews = false;
    return std::move(m_views);
}

bool CstImpStreamGltf::write(const wchar_t* fileName)
{
    clearError();
    m_triangles = 0;
    if (meshCount() == 0 || fileName == nullptr)
        return false;
    return writeDocument(fileName) && !hasError();
}

bool CstImpStreamGltf::writeDocument(const std::wstring& fileName)
{
    std::filesystem::path binaryPath = widePath(fileName);
    binaryPath.replace_extension(".bin");
    const Document document = makeDocument(pathWide(binaryPath.filename()));
    // The buffer first: the JSON names it, and is never left naming a missing or older one.
    if (!document.binary.empty() && !replaceFile(pathWide(binaryPath), document.binary))
        return false;
    return replaceFile(fileName, document.json);
}

bool CstImpStreamGlb::writeDocument(const std::wstring& fileName)
{
    const Document document = makeDocument(L"");
    return replaceFile(fileName, glbFile(document.json, document.binary));
}

bool CstImpStreamGltf::replaceFile(const std::wstring& fileName, const std::string& bytes)
{
    FileReplacement replacement;
    if (replacement.replace(widePath(fileName).string(), bytes))
        return true;
    recordError(replacement.systemErrorCode());
    return false;
}

CstImpStreamGltf::Document CstImpStreamGltf::makeDocument(const std::wstring& bufferUri)
{
    const SceneContent scene = sceneContent(*this, collectViews());
    const AcGePoint3d centre = modelCentre(scene);

    Json nodes = Json::array();
    Json meshes = Json::array();
    Json accessors = Json::array();
    Json materials = Json::array();
    std::map<int, int> materialOf; // table index -> glTF material
    std::string vertexBytes, indexBytes;
    TriangleGeometry geometry;

    auto addAccessor = [&accessors](int view, std::size_t offset, std::size_t count, int component,
                                    const char* type) -> std::size_t
    {
        accessors.push_back({{"bufferView", view},
                             {"byteOffset", offset},
                             {"componentType", component},
                             {"count", count},
                             {"type", type}});
        return accessors.size() - 1;
    };

    nodes.push_back(Json::object()); // the root, filled below
    Json rootChildren = Json::array();
    for (const SceneContent::Layer& layer : scene.layers)
    {
        Json layerChildren = Json::array();
        const std::size_t layerNode = nodes.size();
        nodes.push_back({{"name", utf8(layer.name)}});
        for (const SceneContent::Entity& entity : layer.entities)
        {
            const CMesh& mesh = *entity.mesh;
            Json primitives = Json::array();
            std::vector<std::vector<const CPolygon*>> byMaterial(
                static_cast<std::size_t>(mesh.materials.length()));
            for (const CPolygon* face : mesh.polygons)
                for (int m = 0; m < mesh.materials.length(); ++m)
                    if (mesh.materials[m] == face->materialIndex)
                    {
                        byMaterial[static_cast<std::size_t>(m)].push_back(face);
                        break;
                    }
            for (int m = 0; m < mesh.materials.length(); ++m)
            {
                geometry.build(mesh, byMaterial[static_cast<std::size_t>(m)], scene.creaseAngle,
                               centre);
                if (geometry.indices.empty())
                    continue;
                const int tableIndex = mesh.materials[m];
                auto [known, added] = materialOf.emplace(tableIndex, materials.size());
                if (added)
                    materials.push_back(gltfMaterial(sceneMaterial(tableIndex), tableIndex));
                const std::size_t vertices = geometry.positions.size() / 3;
                const std::size_t position =
                    addAccessor(0, vertexBytes.size(), vertices, kFloat, "VEC3");
                accessors[position]["min"] = geometry.minimum;
                accessors[position]["max"] = geometry.maximum;
                appendBytes(vertexBytes, geometry.positions);
                const std::size_t normal =
                    addAccessor(0, vertexBytes.size(), vertices, kFloat, "VEC3");
                appendBytes(vertexBytes, geometry.normals);
                const std::size_t index = addAccessor(1, indexBytes.size(), geometry.indices.size(),
                                                      kUnsignedInt, "SCALAR");
                appendBytes(indexBytes, geometry.indices);
                m_triangles += geometry.indices.size() / 3;
                primitives.push_back({{"attributes", {{"POSITION", position}, {"NORMAL", normal}}},
                                      {"indices", index},
                                      {"material", known->second},
                                      {"mode", kTriangles}});
            }
            Json node = {{"name", utf8(entity.name)}};
            if (!primitives.empty())
            {
                node["mesh"] = meshes.size();
                meshes.push_back({{"name", utf8(entity.name)}, {"primitives", primitives}});
            }
            if (entity.anchor != nullptr)
                node["extras"] = {{"url", utf8(entity.anchor->url)},
                                  {"description", utf8(entity.anchor->description)}};
            layerChildren.push_back(nodes.size());
            nodes.push_back(std::move(node));
        }
        if (!layerChildren.empty())
            nodes[layerNode]["children"] = std::move(layerChildren);
        rootChildren.push_back(layerNode);
    }

    // Cameras stand in the drawing's frame under the root, relative to its centre like the
    // geometry; a camera of glTF looks down its -Z with +Y up, as a VRML viewpoint does.
    Json cameras = Json::array();
    for (const SceneContent::View& view : scene.views)
    {
        const AcGePoint3d p = view.camera.position();
        Json node = {{"name", utf8(view.name)},
                     {"camera", cameras.size()},
                     {"translation", {p.x - centre.x, p.y - centre.y, p.z - centre.z}},
                     {"rotation", rotationOf(view.camera.orientation())}};
        if (!view.description.empty())
            node["extras"] = {{"description", utf8(view.description)}};
        cameras.push_back({{"name", utf8(view.name)},
                           {"type", "perspective"},
                           {"perspective", {{"yfov", kFieldOfView}, {"znear", 0.01}}}});
        rootChildren.push_back(nodes.size());
        nodes.push_back(std::move(node));
    }

    Json& root = nodes[0];
    root["name"] = utf8(scene.modelName);
    root["rotation"] = {-kHalfRoot, 0.0, 0.0, kHalfRoot};
    // The turn maps the drawing's (x, y, z) to (x, z, -y); the centre moves with it.
    root["translation"] = {centre.x, centre.z, -centre.y};
    if (!rootChildren.empty())
        root["children"] = std::move(rootChildren);

    Json sceneRecord = {{"name", utf8(scene.modelName)}, {"nodes", {0}}};
    if (scene.hasBackground)
        sceneRecord["extras"] = {{"skyColor", colour(scene.skyColor)},
                                 {"groundColor", colour(scene.groundColor)}};

    Json document = {{"asset", {{"version", "2.0"}, {"generator", "Lumora"}}},
                     {"scene", 0},
                     {"scenes", {sceneRecord}},
                     {"nodes", std::move(nodes)}};
    if (!meshes.empty())
    {
        const std::size_t vertexLength = vertexBytes.size();
        Json buffer = {{"byteLength", vertexLength + indexBytes.size()}};
        if (!bufferUri.empty())
            buffer["uri"] = relativeUri(wideToUtf8(bufferUri));
        document["buffers"] = {buffer};
        document["bufferViews"] = {{{"buffer", 0},
                                    {"byteOffset", 0},
                                    {"byteLength", vertexLength},
                                    {"byteStride", 12},
                                    {"target", kArrayBuffer}},
                                   {{"buffer", 0},
                                    {"byteOffset", vertexLength},
                                    {"byteLength", indexBytes.size()},
                                    {"target", kElementArrayBuffer}}};
        document["accessors"] = std::move(accessors);
        document["meshes"] = std::move(meshes);
        document["materials"] = std::move(materials);
    }
    if (!cameras.empty())
        document["cameras"] = std::move(cameras);

    Document written;
    written.json = document.dump(-1, ' ', false, Json::error_handler_t::replace);
    written.binary = std::move(vertexBytes);
    written.binary += indexBytes;
    return written;
}

std::string glbFile(const std::string& json, const std::string& binary)
{
    auto padded = [](std::size_t size) { return (size + 3) / 4 * 4; };
    const std::size_t jsonLength = padded(json.size());
    const std::size_t binaryLength = padded(binary.size());
    const std::size_t total = 12 + 8 + jsonLength + (binary.empty() ? 0 : 8 + binaryLength);
    std::string file;
    file.reserve(total);
    auto word = [&file](std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            file += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    word(0x46546C67); // "glTF"
    word(2);
    word(static_cast<std::uint32_t>(total));
    word(static_cast<std::uint32_t>(jsonLength));
    word(0x4E4F534A); // "JSON"
    file += json;
    file.append(jsonLength - json.size(), ' ');
    if (!binary.empty())
    {
        word(static_cast<std::uint32_t>(binaryLength));
        word(0x004E4942); // "BIN"
        file += binary;
        file.append(binaryLength - binary.size(), '\0');
    }
    return file;
}
