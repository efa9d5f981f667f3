// The fixed frame of a stair file and the node of one part mesh. Each function writes its lines
// in file order; the line writer's depth follows their brackets.
#include "vrml/DorvanStreamVrml.h"

#include <string>
#include <string_view>
#include <vector>

#include "model/CMesh.h"

namespace
{
// A name for DEF or USE: null counts as empty, and what may not stand there is cleaned away.
std::wstring identifierOf(const wchar_t* name)
{
    std::wstring text(name != nullptr ? name : L"");
    CVrmlTextOutput::makeIdentifier(text);
    return text;
}
} // namespace

void DorvanStreamVrml::writeStairMaterials()
{
    out().line("Transform {");
    out().line("children [");
    writeWhiteAppearance("# Handlauf Materialien", "handlaufApp");
    writeWhiteAppearance("# Pfosten Materialien", "pfostenApp");
    writeWhiteAppearance("# Stab Materialien", "stabApp");
    writeWhiteAppearance("# Wange Materialien", "wangeApp");
    writeWhiteAppearance("# Stufen Materialien", "stufenApp");
    writeWhiteAppearance("# Setzstufen Materialien", "setzstufenApp");
    out().line("]");
    out().line("}");
}

void DorvanStreamVrml::writeWhiteAppearance(std::string_view comment, std::string_view name)
{
    // A shape without geometry draws nothing; it is there to define the appearance for later USE.
    out().line(comment);
    out().line("Shape {");
    out().line("appearance DEF ", name, " Appearance {");
    out().line("texture ImageTexture {url \"media/white.gif\"}");
    out().line("}");
    out().line("}");
}

void DorvanStreamVrml::beginStairStructure()
{
    out().line("DEF Treppe1 Transform {");
    out().line("children [");
    out().line("Switch {");
    out().line("whichChoice -1");
    out().line("choice [");
    out().line("DEF Stringtouch TouchSensor { }");
    out().line("DEF Treadtouch TouchSensor { }");
    out().line("DEF Listtouch TouchSensor { }");
    out().line("DEF Risertouch TouchSensor { }");
    out().line("DEF Posttouch TouchSensor { }");
    out().line("DEF Handrailtouch TouchSensor { }");
    out().line("DEF Welltouch TouchSensor { }");
    out().line("DEF Glasstouch TouchSensor { }");
    out().line("]");
    out().line("}");
    out().line("DEF Spiegelung Transform {");
    out().line("children [");
    out().line("Switch {");
    out().line("whichChoice -1");
    out().line("choice [");
    out().line("DEF FormBasic_ Transform {");
    out().line("children [");
    out().line("USE Listtouch");
    out().line("DEF Listroot Transform {");
    out().line("}");
    out().line("]");
    out().line("}");
    out().line("]");
    out().line("}");
    out().line("DEF TREPPE Transform {");
    out().line("children [");
}

void DorvanStreamVrml::endStairStructure()
{
    out().line("]");
    out().line("}");
    out().line("]");
    out().line("}");
    out().line("]");
    out().line("}");
}

void DorvanStreamVrml::writeStairMesh(CMesh* mesh, const wchar_t* nodeName,
                                      const wchar_t* appearanceName)
{
    if (mesh == nullptr || mesh->polygons.isEmpty())
        return;
    std::wstring name = identifierOf(nodeName);
    if (name.empty())
        name = kEmptyEntityName;
    const std::wstring appearance = identifierOf(appearanceName);

    using Utf16 = CVrmlLineWriter::Utf16;
    countEntityNode();
    out().line("DEF ", Utf16{name}, " Transform {");
    out().line("children [");
    const std::vector<std::vector<const CPolygon*>> faces = facesByMaterial(*mesh);
    for (const std::vector<const CPolygon*>& shapeFaces : faces)
    {
        out().line("Shape {");
        // Without a name to use, the shape is left unlit rather than given a USE of nothing.
        if (!appearance.empty())
            out().line("appearance USE ", Utf16{appearance});
        out().line("geometry IndexedFaceSet {");
        writeFaceSetGeometry(*mesh, shapeFaces);
        out().line("}");
        out().line("}");
    }
    out().line("]");
    out().line("}");
}
