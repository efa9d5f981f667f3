// The glTF writers: the scene as a glTF 2.0 document, its JSON and its one buffer.
#include "formats/CstImpStreamGltf.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "base/CModuleRxClass.h"
#include "formats/GltfDocument.h"
#include "formats/GltfLayers.h"
#include "formats/TriangleGeometry.h"
#include "host/win/FileReplacement.h"
#include "host/win/WidePath.h"
#include "host/win/WideText.h"
#include "model/CMesh.h"
#include "prefs/LumoraPreferences.h"
#include "vrml/CVrmlTextOutput.h"

using Json = nlohmann::json;

namespace
{
// Each registration object holds a run-time class name, its parent's name and a factory. The
// descriptor pointer next to it is handed to every call on that object, so the two must stay
// paired.
CModuleRxClass g_gltfClass(L"CstImpStreamGltf", L"CstImpStreamVrml", 1,
                           []() -> AcRxObject* { return new CstImpStreamGltf; });
AcRxClass* g_gltfDesc = nullptr;
CModuleRxClass g_glbClass(L"CstImpStreamGlb", L"CstImpStreamVrml", 1,
                          []() -> AcRxObject* { return new CstImpStreamGlb; });
AcRxClass* g_glbDesc = nullptr;

// The numbers glTF takes over from OpenGL for an accessor's component type and a buffer view's
// target.
constexpr int kFloat = 5126;
constexpr int kUnsignedInt = 5125;
constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;
// VRML's Viewpoint fieldOfView, which glTF takes as the vertical one.
constexpr double kFieldOfView = 0.785398;
// The drawing's Z up turned onto the format's Y: a quarter turn about X, backwards.
constexpr double kHalfRoot = 0.7071067811865476;

std::string utf8(const std::wstring& text)
{
    return wideToUtf8(text);
}

// Brings a value into the range glTF demands of colours and factors: 2.5 becomes 1 and -1 becomes
// 0. NaN and infinities become 0, as JSON has no way to write them.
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
    // The mask keeps the lower 24 bits of the packed colour.
    Json base = colour(material.diffuseColor() & 0xFFFFFF);
    if (base[0] == 0.0 && base[1] == 0.0 && base[2] == 0.0)
        base = Json::array({1.0, 1.0, 1.0});
    // A transparency of 0.25 gives an alpha of 0.75, the fourth component of the base colour. A
    // transparency that is not finite counts as 0, hence opaque.
    const double alpha = 1.0 - unit(material.transparency());
    base.push_back(alpha);
    Json record = {{"name", utf8(sceneMaterialName(index))},
                   {"pbrMetallicRoughness",
                    {{"baseColorFactor", base},
                     {"metallicFactor", 0.0},
                     {"roughnessFactor", 1.0 - unit(material.shininess())}}},
                   {"emissiveFactor", colour(material.emissiveColor() & 0xFFFFFF)},
                   {"doubleSided", true}};
    // Without an alphaMode glTF treats the material as opaque and ignores alpha, so the mode is
    // needed as soon as alpha falls below 1.
    if (alpha < 1.0)
        record["alphaMode"] = "BLEND";
    return record;
}

// The point halfway between the lowest and highest corner of every written face.
AcGePoint3d modelCentre(const SceneContent& scene)
{
    // Without vertices both corners stay at 0 and the centre is the origin. An extent in x from 2
    // to 10 gives a centre of 6.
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

// The .bin's name as a relative URI: its bytes outside the unreserved set percent-encoded.
std::string relativeUri(const std::string& name)
{
    static const char* const kHex = "0123456789ABCDEF";
    std::string uri;
    for (const char c : name)
    {
        // The character functions need a value that is not negative, and a plain char may be
        // negative for bytes above 127; the shifts below rely on the unsigned value as well.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~')
            uri += c;
        else
        {
            // A space, byte 0x20, becomes "%20"; a character of several UTF-8 bytes becomes one
            // such group per byte.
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
    // This changes the shared preferences object itself, so whatever reads flipYZ while the object
    // lives sees false.
    DrawingFrame() : m_settings(*LumoraPreferences::getInstance()), m_flip(m_settings.flipYZ())
    {
        m_settings.setFlipYZ(false);
    }
    // Restoring in the destructor brings the setting back even when collecting the views throws.
    // Copying is ruled out because each copy would restore the setting at a time of its own.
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
    return g_gltfClass.desc(g_gltfDesc);
}
CstImpStreamGltf* CstImpStreamGltf::cast(const AcRxObject* object)
{
    return g_gltfClass.cast<CstImpStreamGltf>(object, g_gltfDesc);
}
void CstImpStreamGltf::rxInit()
{
    g_gltfClass.init(g_gltfDesc);
}
void CstImpStreamGltf::rxUninit()
{
    g_gltfClass.uninit(g_gltfDesc);
}
AcRxClass* CstImpStreamGltf::isA() const
{
    return desc();
}
CstImpStreamGltf::~CstImpStreamGltf() = default;

AcRxClass* CstImpStreamGlb::desc()
{
    return g_glbClass.desc(g_glbDesc);
}
CstImpStreamGlb* CstImpStreamGlb::cast(const AcRxObject* object)
{
    return g_glbClass.cast<CstImpStreamGlb>(object, g_glbDesc);
}
void CstImpStreamGlb::rxInit()
{
    g_glbClass.init(g_glbDesc);
}
void CstImpStreamGlb::rxUninit()
{
    g_glbClass.uninit(g_glbDesc);
}
AcRxClass* CstImpStreamGlb::isA() const
{
    return desc();
}
CstImpStreamGlb::~CstImpStreamGlb() = default;

// Keeps the viewpoint as a view instead of writing it out. Calls that come while collectViews is
// not running are ignored.
void CstImpStreamGltf::writeViewpoint(const Viewpoint& viewpoint, const wchar_t* name,
                                      const wchar_t* description)
{
    if (!m_collectingViews)
        return;
    m_views.push_back(sceneView(viewpoint, name, description));
}

std::vector<SceneContent::View> CstImpStreamGltf::collectViews()
{
    const LumoraPreferences& settings = *LumoraPreferences::getInstance();
    const bool wantDefault = settings.saveDefaultViewpoint();
    const bool wantStandard = settings.saveStandardViewpoints();
    const bool wantViews = settings.saveViewsAsViewpoints();
    // Has to exist before the first viewpoint is produced and lasts until the function returns, so
    // all the views are in the same frame.
    const DrawingFrame drawingFrame;
    // The previous call moved the list out, which leaves its contents unspecified; clearing gives
    // a known start.
    m_views.clear();
    m_collectingViews = true;
    if (wantDefault)
        writeDefaultViewpoint();
    if (wantStandard)
        writeStandardViewpoints();
    if (wantViews)
        writeViews();
    m_collectingViews = false;
    // A member is not moved by a plain return, so without the explicit move the list would be
    // copied.
    return std::move(m_views);
}

// Errors and counts of an earlier run are reset before anything can fail, so they describe this
// call even when it returns early. Without meshes or a file name no file is touched. An error
// recorded on the way makes the result false even if the document itself was written.
bool CstImpStreamGltf::write(const wchar_t* fileName)
{
    clearError();
    resetUnwritableValueCount();
    m_triangles = 0;
    if (meshCount() == 0 || fileName == nullptr)
        return false;
    return writeDocument(fileName) && !hasError();
}

// The order is a contract with makeDocument: positions and normals layer by layer, then the
// indices of all layers. The accessors' offsets and the two buffer views are computed for exactly
// this sequence. The pieces are views into the layers' strings, so the document must outlive them
// and stay unchanged.
std::vector<std::string_view> CstImpStreamGltf::Document::binary() const
{
    std::vector<std::string_view> pieces;
    for (const GltfLayerPart& part : layers)
    {
        pieces.push_back(part.positions);
        pieces.push_back(part.normals);
    }
    for (const GltfLayerPart& part : layers)
        pieces.push_back(part.indices);
    return pieces;
}

bool CstImpStreamGltf::writeDocument(const std::wstring& fileName)
{
    // For "house.gltf" the buffer goes to "house.bin" in the same folder. The JSON is given the
    // bare file name, so the pair can be moved together.
    std::filesystem::path binaryPath = widePath(fileName);
    binaryPath.replace_extension(".bin");
    Document document;
    makeDocument(pathWide(binaryPath.filename()), document);
    // The buffer first: the JSON names it, and is never left naming a missing or older one.
    if (!replaceFile(pathWide(binaryPath), document.binary()))
        return false;
    return replaceFile(fileName, document.json);
}

bool CstImpStreamGlb::writeDocument(const std::wstring& fileName)
{
    Document document;
    // The empty name leaves the buffer without a URI, which is how a GLB file refers to its own
    // binary chunk.
    makeDocument(L"", document);
    // The pieces are views, so what they may point into has to last until the file is written. A
    // deque doesn't move its elements when it grows at the end.
    std::deque<std::string> storage;
    return replaceFile(fileName, glbPieces(document.json, document.binary(), storage));
}

// The first failing step stops the writing, and success requires the commit as well.
bool CstImpStreamGltf::replaceFile(const std::wstring& fileName,
                                   const std::vector<std::string_view>& pieces)
{
    FileReplacement replacement;
    bool written = replacement.begin(widePath(fileName).string());
    for (std::size_t i = 0; written && i < pieces.size(); ++i)
        written = replacement.write(pieces[i]);
    if (written && replacement.commit())
        return true;
    // The error code is fetched before the replacement is abandoned, so the clean-up cannot affect
    // which error is reported.
    recordError(replacement.systemErrorCode());
    replacement.abandon();
    return false;
}

// Fills all parts of `written`: the elements, the layers with their binary data and the JSON
// pieces. The steps follow the order in which indices are handed out: materials, then the layers'
// records, then cameras, and the root node last.
void CstImpStreamGltf::makeDocument(const std::wstring& bufferUri, Document& written)
{
    const SceneContent scene = sceneContent(*this, collectViews());
    // Geometry and cameras are stored relative to this point, and the root node's translation adds
    // it back. This keeps precision in 32-bit floats: near 1000000 their steps are 0.0625, so a
    // coordinate of 1000000.01 would lose its hundredths, while its distance of 0.01 from a centre
    // at 1000000 survives.
    const AcGePoint3d centre = modelCentre(scene);

    GltfDocument& document = written.elements;

    // The layers apart, in parallel; then their pieces in layer order. The plan fixes every
    // index and offset first (GltfLayers).
    const GltfScenePlan plan = planGltfScene(scene);
    for (unsigned long e = 0; e < plan.entityNodes; ++e)
        countEntityNode();
    if (plan.shapes > 0)
    {
        // The totals go in as one shape and the rest as shapes without faces.
        countShape(plan.faces, plan.points);
        // Three shapes with 500 faces together are counted as 500, 0 and 0.
        for (unsigned long s = 1; s < plan.shapes; ++s)
            countShape(0, 0);
    }
    // Materials are added in the plan's order, so a material's index in the document is its place
    // in that list, not its table index; the table index goes into the name.
    for (const int tableIndex : plan.materials)
        document.add(GltfDocument::kMaterials, gltfMaterial(sceneMaterial(tableIndex), tableIndex));
    written.layers = makeGltfLayers(scene, plan, centre);
    Json rootChildren = Json::array();
    Json vertexAccessor = {{"bufferView", 0},
                           {"byteOffset", 0},
                           {"componentType", kFloat},
                           {"count", 0},
                           {"type", "VEC3"}};
    // Running byte lengths of the vertex and index data; the first is also the offset at which the
    // next layer's vertices begin.
    std::size_t vertexLength = 0, indexLength = 0;
    for (GltfLayerPart& part : written.layers)
    {
        // The layers' nodes go in before any camera or the root node, because the plan has already
        // fixed their indices. The texts are moved out, while positions, normals and indices stay
        // in the part for binary().
        document.addSerialized(GltfDocument::kNodes, std::move(part.nodes), part.nodeCount);
        document.addSerialized(GltfDocument::kMeshes, std::move(part.meshes), part.meshCount);
        document.addSerialized(GltfDocument::kIndexAccessors, std::move(part.indexAccessors),
                               part.indexAccessorCount);
        vertexAccessor["count"] = part.vertexCount;
        vertexAccessor["byteOffset"] = vertexLength;
        // glTF requires the bounds for positions. They are erased again below because the same
        // record then serves for the normals.
        vertexAccessor["min"] = {part.minimum[0], part.minimum[1], part.minimum[2]};
        vertexAccessor["max"] = {part.maximum[0], part.maximum[1], part.maximum[2]};
        document.add(GltfDocument::kVertexAccessors, vertexAccessor);
        vertexAccessor.erase("min");
        vertexAccessor.erase("max");
        // The normals of a layer follow its positions directly. With 100 vertices, at 12 bytes
        // each, the positions take 1200 bytes; the first layer's normals start at 1200 and the
        // next layer's positions at 2400.
        vertexAccessor["byteOffset"] = vertexLength + part.positions.size();
        document.add(GltfDocument::kVertexAccessors, vertexAccessor);
        vertexLength += part.positions.size() + part.normals.size();
        indexLength += part.indices.size();
        m_triangles += part.triangles;
        rootChildren.push_back(part.layerNode);
    }

    // Cameras stand in the drawing's frame under the root, relative to its centre like the
    // geometry; a camera of glTF looks down its -Z with +Y up, as a VRML viewpoint does.
    for (const SceneContent::View& view : scene.views)
    {
        const AcGePoint3d p = view.camera.position();
        // Without a zfar glTF uses an infinite projection, so distant parts of a large drawing are
        // not cut off.
        const std::size_t camera = document.add(
            GltfDocument::kCameras, {{"name", utf8(view.name)},
                                     {"type", "perspective"},
                                     {"perspective", {{"yfov", kFieldOfView}, {"znear", 0.01}}}});
        // The camera record holds the lens and this node the place. With the centre at (10, 5, 0),
        // a viewpoint at (12, 5, 0) gets the translation (2, 0, 0).
        Json node = {{"name", utf8(view.name)},
                     {"camera", camera},
                     {"translation", {p.x - centre.x, p.y - centre.y, p.z - centre.z}},
                     {"rotation", rotationOf(view.camera.orientation())}};
        // glTF has no description field for a node, so the text goes into the extras, which are
        // free for an application's own data.
        if (!view.description.empty())
            node["extras"] = {{"description", utf8(view.description)}};
        rootChildren.push_back(document.add(GltfDocument::kNodes, node));
    }

    // The turn maps the drawing's (x, y, z) to (x, z, -y); the centre moves with it.
    Json root = {{"name", utf8(scene.modelName)},
                 {"rotation", {-kHalfRoot, 0.0, 0.0, kHalfRoot}},
                 {"translation", {centre.x, centre.z, -centre.y}}};
    // glTF doesn't allow an empty list of children, so the member is left out when there are none.
    if (!rootChildren.empty())
        root["children"] = std::move(rootChildren);
    // Added last, since it names the indices of the layer and camera nodes.
    const std::size_t rootNode = document.add(GltfDocument::kNodes, root);

    Json sceneRecord = {{"name", utf8(scene.modelName)}, {"nodes", {rootNode}}};
    // Core glTF has no background either, so the two colours are kept as extras of the scene.
    if (scene.hasBackground)
        sceneRecord["extras"] = {{"skyColor", colour(scene.skyColor)},
                                 {"groundColor", colour(scene.groundColor)}};
    Json members = {{"asset", {{"version", "2.0"}, {"generator", "Lumora"}}},
                    {"scene", 0},
                    {"scenes", {sceneRecord}}};
    // Without vertex data there is nothing to put into a buffer, and glTF requires a length of at
    // least one byte; buffer and views are then left out together.
    if (document.count(GltfDocument::kVertexAccessors) > 0)
    {
        Json buffer = {{"byteLength", vertexLength + indexLength}};
        if (!bufferUri.empty())
            buffer["uri"] = relativeUri(wideToUtf8(bufferUri));
        members["buffers"] = {buffer};
        // The first view covers the vertex data of all layers, the second the indices right behind
        // it. The stride of 12 is three floats of 4 bytes; glTF wants it stated where several
        // accessors share a view of vertex data, and does not permit it for indices.
        members["bufferViews"] = {{{"buffer", 0},
                                   {"byteOffset", 0},
                                   {"byteLength", vertexLength},
                                   {"byteStride", 12},
                                   {"target", kArrayBuffer}},
                                  {{"buffer", 0},
                                   {"byteOffset", vertexLength},
                                   {"byteLength", indexLength},
                                   {"target", kElementArrayBuffer}}};
    }

    // Comes last, when all elements have been added and the buffer's length is known.
    written.json = document.textPieces(members);
}
