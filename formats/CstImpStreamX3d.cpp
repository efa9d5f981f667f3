// The X3D XML writer: the document, its scene elements, shapes and appearances.
#include "formats/CstImpStreamX3d.h"

#include "base/CModuleRxClass.h"
#include "formats/ExportFormat.h"
#include "host/ge/AcGeVector3d.h"
#include "host/win/WideText.h"
#include "model/CMesh.h"
#include "model/MaterialManager.h"
#include "prefs/LumoraPreferences.h"
#include "vrml/SceneTime.h"
#include "vrml/SceneVersion.h"

namespace
{
// Ties the run-time class name to its parent's name and to a factory that makes a new writer. The
// desc, cast, rxInit and rxUninit methods below all go through this object together with
// g_x3dDesc.
CModuleRxClass g_x3dClass(L"CstImpStreamX3d", L"CstImpStreamVrml", 1,
                          []() -> AcRxObject* { return new CstImpStreamX3d; });
AcRxClass* g_x3dDesc = nullptr;

// Angles are in radians, as X3D expects: 45 and 90 degrees.
constexpr double kEighthTurn = 0.7853981633974483;
constexpr double kQuarterTurn = 1.5707963267948966;
// The ground reaches up to the horizon and not past it.
constexpr double kGroundToHorizon = 1.5707;

// Converts first and escapes second, because xmlEscaped works on UTF-8 bytes.
std::string name(const std::wstring& text)
{
    return xmlEscaped(wideToUtf8(text));
}
} // namespace

std::string xmlEscaped(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text)
        switch (c)
        {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&apos;";
            break;
        default:
            // The cast matters: bytes of multi-byte UTF-8 characters are 0x80 and above, and where
            // char is signed they would compare as negative and be dropped. A carriage return is
            // dropped as well.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n')
                escaped += c;
        }
    return escaped;
}

// The order of the two escapes matters. The text a"b first becomes "a\"b" and then
// &quot;a\&quot;b&quot;. Escaped for XML first, the inner mark would get no backslash, and once
// the XML parser had decoded it, it would end the string early.
std::string x3dStringValue(std::string_view text)
{
    std::string quoted = "\"";
    for (const char c : text)
    {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    return xmlEscaped(quoted);
}

AcRxClass* CstImpStreamX3d::desc()
{
    return g_x3dClass.desc(g_x3dDesc);
}
CstImpStreamX3d* CstImpStreamX3d::cast(const AcRxObject* object)
{
    return g_x3dClass.cast<CstImpStreamX3d>(object, g_x3dDesc);
}
void CstImpStreamX3d::rxInit()
{
    g_x3dClass.init(g_x3dDesc);
}
void CstImpStreamX3d::rxUninit()
{
    g_x3dClass.uninit(g_x3dDesc);
}
AcRxClass* CstImpStreamX3d::isA() const
{
    return desc();
}
CstImpStreamX3d::~CstImpStreamX3d() = default;

void CstImpStreamX3d::writeViewpoint(const Viewpoint& viewpoint, const wchar_t* name,
                                     const wchar_t* description)
{
    // Outside the collecting phase of write() a call has no effect.
    if (!m_collectingViews)
        return;
    m_views.push_back(sceneView(viewpoint, name, description));
}

bool CstImpStreamX3d::write(const wchar_t* fileName)
{
    // Clears what an earlier write() left behind, so that one writer can write several times and
    // the result reports this run alone.
    closeFile();
    clearError();
    resetUnwritableValueCount();
    if (meshCount() == 0 || fileName == nullptr)
        return false;
    const std::wstring target = writtenFileName(fileName, ExportFormat::kX3dXml,
                                                LumoraPreferences::getInstance()->compression());
    if (!openFile(target.c_str()))
        return false;
    // The cameras as the VRML writer makes them, in the frame of the written model.
    m_views.clear();
    // The flag is up just for these calls, whose viewpoints arrive through the writeViewpoint
    // override and are stored instead of written.
    m_collectingViews = true;
    if (settings().saveDefaultViewpoint)
        writeDefaultViewpoint();
    if (settings().saveStandardViewpoints)
        writeStandardViewpoints();
    if (settings().saveViewsAsViewpoints)
        writeViews();
    m_collectingViews = false;
    // The moved-from list has no defined content afterwards; the clear() before the next
    // collection makes it usable again.
    const SceneContent scene = sceneContent(*this, std::move(m_views));
    // One flag per material, set once its DEF is in the file. Without a material manager the list
    // is empty, and writeAppearanceElement then writes nothing for any index.
    m_materialDefined.assign(
        materialManager() ? static_cast<std::size_t>(materialManager()->size()) : 0, false);
    // A node that carries a material's name takes it from the material: XML allows one element
    // per DEF name, so such a material is written in full at each shape instead of shared.
    m_nodeNames.clear();
    m_nodeNames.insert(scene.modelName);
    // The names are gathered before the first element is written, because a material defined in an
    // early shape could clash with an entity that comes much later.
    for (const SceneContent::View& view : scene.views)
        m_nodeNames.insert(view.name);
    for (const SceneContent::Layer& layer : scene.layers)
    {
        m_nodeNames.insert(layer.name);
        for (const SceneContent::Entity& entity : layer.entities)
            m_nodeNames.insert(entity.name);
    }

    // Repeats are counted per document; names kept from an earlier write() would give even first
    // uses a suffix.
    m_defsWritten.clear();
    writeDocumentStart();
    // The viewpoints go in their collected order, and a browser starts at the first one it meets.
    writeViewElements(scene.views);
    if (settings().isBackgroundEnabled)
        writeBackgroundElement();
    // Each opening tag raises the depth by one and its closing tag lowers it first, so a pair
    // shares its indentation.
    out().line("<Transform DEF=\"", uniqueDef(scene.modelName), "\">");
    setDepth(depth() + 1);
    for (const SceneContent::Layer& layer : scene.layers)
    {
        out().line("<Transform DEF=\"", uniqueDef(layer.name), "\">");
        setDepth(depth() + 1);
        for (const SceneContent::Entity& entity : layer.entities)
            writeEntity(entity);
        setDepth(depth() - 1);
        out().line("</Transform>");
    }
    setDepth(depth() - 1);
    out().line("</Transform>");
    // Closes Scene and X3D, which writeDocumentStart left open with the depth raised by two.
    setDepth(depth() - 1);
    out().line("</Scene>");
    setDepth(depth() - 1);
    out().line("</X3D>");
    // Closed before the error state is read, so that an error met while closing counts too.
    closeFile();
    return !hasError();
}

void CstImpStreamX3d::writeDocumentStart()
{
    const SceneVersion& version = sceneVersion();
    using Utf16 = CVrmlLineWriter::Utf16;
    // An XML declaration must be the very first thing in the file, so no indentation may come
    // before it.
    out().lineAtMargin("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    out().lineAtMargin("<!DOCTYPE X3D PUBLIC \"ISO//Web3D//DTD X3D 3.3//EN\" "
                       "\"http://www.web3d.org/specifications/x3d-3.3.dtd\">");
    out().line(
        "<X3D profile=\"Immersive\" version=\"3.3\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsd:noNamespaceSchemaLocation=\"http://www.web3d.org/specifications/x3d-3.3.xsd\">");
    setDepth(depth() + 1);
    out().line("<head>");
    setDepth(depth() + 1);
    out().line("<meta name=\"generator\" content=\"Morvel Lumora for AutoCAD ",
               Utf16{version.productVersion}, " (build ", Utf16{version.fileVersion}, ")\"/>");
    out().line("<meta name=\"created\" content=\"", Utf16{sceneDateText(sceneTime())}, "\"/>");
    setDepth(depth() - 1);
    out().line("</head>");
    out().line("<Scene>");
    setDepth(depth() + 1);
}

// Tries the cleaned name, then suffixes from 2 upwards until the set accepts one. Three nodes
// named A become A, A_2 and A_3; if a node is already called A_2, the search moves on to A_3.
// Suffixed names are stored too, so later nodes cannot collide with them.
std::string CstImpStreamX3d::uniqueDef(const std::wstring& text)
{
    const std::string base = name(text);
    std::string candidate = base;
    for (int copy = 2; !m_defsWritten.insert(candidate).second; ++copy)
        candidate = base + "_" + std::to_string(copy);
    return candidate;
}

void CstImpStreamX3d::writeViewElements(const std::vector<SceneContent::View>& views)
{
    CVrmlNumbers& n = numbers();
    for (const SceneContent::View& view : views)
    {
        const AcGePoint3d position = view.camera.position();
        AcGeVector3d axis;
        double angle = 0.0;
        // X3D stores an orientation as an axis and an angle in radians, so the camera's quaternion
        // is converted.
        view.camera.orientation().toAxisAngle(axis, angle);
        out().line("<Viewpoint DEF=\"", uniqueDef(view.name), "\" position=\"", n.value(position.x),
                   " ", n.value(position.y), " ", n.value(position.z), "\" orientation=\"",
                   n.direction(axis.x, axis.y, axis.z, angle), "\" description=\"",
                   name(view.description), "\"/>");
    }
}

void CstImpStreamX3d::writeBackgroundElement()
{
    const CVrmlNumbers& n = numbers();
    const CVrmlNumbers::List sky = n.color(settings().skyColor);
    const CVrmlNumbers::List ground = n.color(settings().groundColor);
    // As in the VRML file: the sky above the drawing's Z unless Y and Z are exchanged.
    const bool turned = !settings().flipYZ;
    if (turned)
    {
        // A background's zenith lies along Y; a quarter turn about X carries Y onto the drawing's
        // Z.
        out().line("<Transform rotation=\"1 0 0 ", n.direction(kQuarterTurn), "\">");
        setDepth(depth() + 1);
    }
    // X3D wants one colour more than there are angles, so the single sky and ground colours are
    // each repeated three times for two angles. Sky angles count from the zenith, ground angles
    // from straight down.
    out().line("<Background DEF=\"", uniqueDef(L"Background01"), "\" skyColor=\"", sky, ", ", sky,
               ", ", sky, "\" skyAngle=\"", n.direction(kEighthTurn), ", ",
               n.direction(kQuarterTurn), "\" groundColor=\"", ground, ", ", ground, ", ", ground,
               "\" groundAngle=\"", n.direction(kEighthTurn), ", ", n.direction(kGroundToHorizon),
               "\"/>");
    if (turned)
    {
        setDepth(depth() - 1);
        out().line("</Transform>");
    }
}

void CstImpStreamX3d::writeEntity(const SceneContent::Entity& entity)
{
    if (entity.anchor != nullptr)
    {
        std::string anchor = "<Anchor";
        // The url is a list of strings, so its value needs its own quotation marks inside the
        // attribute. The description is a single string and needs the XML escape alone.
        if (!entity.anchor->url.empty())
            anchor += " url=\"" + x3dStringValue(wideToUtf8(entity.anchor->url)) + "\"";
        if (!entity.anchor->description.empty())
            anchor += " description=\"" + name(entity.anchor->description) + "\"";
        out().line(anchor, ">");
        setDepth(depth() + 1);
    }
    out().line("<Transform DEF=\"", uniqueDef(entity.name), "\">");
    countEntityNode();
    setDepth(depth() + 1);
    for (const int materialIndex : entity.mesh->materials)
        writeShape(*entity.mesh, materialIndex);
    setDepth(depth() - 1);
    out().line("</Transform>");
    // Must test the same condition as the opening above, or the Anchor tags and the depth would go
    // out of step.
    if (entity.anchor != nullptr)
    {
        setDepth(depth() - 1);
        out().line("</Anchor>");
    }
}

// Writes the faces of one material as a Shape with its own compact point list, so points used by
// other materials alone are not repeated here.
void CstImpStreamX3d::writeShape(const CMesh& mesh, int materialIndex)
{
    // The list is a member to reuse its memory between shapes. It points at the mesh's own
    // polygons and is refilled on each call.
    m_faces.clear();
    for (const CPolygon* face : mesh.polygons)
        if (face->materialIndex == materialIndex)
            m_faces.push_back(face);
    out().line("<Shape>");
    setDepth(depth() + 1);
    writeAppearanceElement(materialIndex);
    // With solid false, faces are drawn from both sides.
    std::string faceSet = "<IndexedFaceSet solid=\"false\"";
    const double crease = settings().creaseAngle;
    // A crease angle of practically zero is left out, since zero is X3D's default.
    if (crease > 1e-10 || crease < -1e-10)
    {
        std::string text;
        CVrmlNumbers::appendTo(text, numbers().value(crease));
        faceSet += " creaseAngle=\"" + text + "\"";
    }
    // The attribute stays open over the following lines, until the quotation mark after the last
    // face. An XML parser turns line breaks inside an attribute into spaces, so the indices still
    // read as one list.
    out().line(faceSet, " coordIndex=\"");
    // The points the faces use, in order of first use, and each face's positions among them.
    m_pointOf.assign(static_cast<std::size_t>(mesh.vertices.length()), -1);
    std::vector<int> points;
    setDepth(depth() + 1);
    std::string faceLine;
    for (const CPolygon* face : m_faces)
    {
        faceLine.clear();
        for (const int vertex : face->vertexIndices)
        {
            // A reference, so numbering a vertex on first use also records it for later faces.
            // Faces over mesh vertices 7 3 9 and 9 3 4 are written as 0 1 2 -1 and 2 1 3 -1, and
            // points becomes 7, 3, 9, 4.
            int& position = m_pointOf[static_cast<std::size_t>(vertex)];
            if (position < 0)
            {
                position = static_cast<int>(points.size());
                points.push_back(vertex);
            }
            faceLine += std::to_string(position) + ' ';
        }
        // In coordIndex, -1 ends a face.
        faceLine += "-1";
        out().line(faceLine);
    }
    out().line("\">");
    countShape(static_cast<unsigned long>(m_faces.size()),
               static_cast<unsigned long>(points.size()));
    out().line("<Coordinate point=\"");
    setDepth(depth() + 1);
    // Must follow the order of the points list, because the indices written above count positions
    // in it.
    for (const int vertex : points)
        out().line(numbers().point(mesh.vertices[vertex], settings().flipYZ));
    setDepth(depth() - 1);
    out().line("\"/>");
    setDepth(depth() - 1);
    out().line("</IndexedFaceSet>");
    setDepth(depth() - 1);
    out().line("</Shape>");
}

void CstImpStreamX3d::writeAppearanceElement(int materialIndex)
{
    // A face without a valid material index gets a Shape with no Appearance.
    if (materialIndex < 0 || static_cast<std::size_t>(materialIndex) >= m_materialDefined.size())
        return;
    const std::wstring wideName = sceneMaterialName(materialIndex);
    const std::string materialName = wideToUtf8(wideName);
    // Sharing needs both the setting and a name that no collected node uses.
    const bool reuse = settings().reuseMaterial && !m_nodeNames.contains(wideName);
    // USE may refer only to a DEF earlier in the file, which the flag guarantees.
    if (reuse && m_materialDefined[static_cast<std::size_t>(materialIndex)])
    {
        out().line("<Appearance USE=\"", materialName, "\"/>");
        return;
    }
    const MaterialData material = sceneMaterial(materialIndex);
    CVrmlNumbers& n = numbers();
    double r = 0.0, g = 0.0, b = 0.0;
    CVrmlTextOutput::colorToRgb(static_cast<int>(material.diffuseColor()), r, g, b);
    // A black diffuse colour is shown white, as in the VRML file.
    const unsigned diffuse = (r == 0.0 && g == 0.0 && b == 0.0)
                                 ? 0xFFFFFFu
                                 : static_cast<unsigned>(material.diffuseColor());
    out().line(reuse ? "<Appearance DEF=\"" + materialName + "\">" : std::string("<Appearance>"));
    setDepth(depth() + 1);
    out().line("<Material ambientIntensity=\"", n.unit(material.ambientIntensity()),
               "\" diffuseColor=\"", n.color(diffuse), "\" emissiveColor=\"",
               n.color(static_cast<unsigned>(material.emissiveColor())), "\" shininess=\"",
               n.unit(material.shininess()), "\" specularColor=\"",
               n.color(static_cast<unsigned>(material.specularColor())), "\" transparency=\"",
               n.unit(material.transparency()), "\"/>");
    setDepth(depth() - 1);
    out().line("</Appearance>");
    // Set only when a DEF was written. A material that is not shared keeps its flag false and is
    // written in full at each shape.
    if (reuse)
        m_materialDefined[static_cast<std::size_t>(materialIndex)] = true;
}
