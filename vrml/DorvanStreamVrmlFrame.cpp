// The fixed frame of a stair file and the node of one part mesh. Each function writes its lines
// in file order, at the levels they stand at in the file.
#include "vrml/DorvanStreamVrml.h"

#include <string>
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
    const int d = depth();
    line(d, L"Transform {\n");
    line(d + 1, L"children [\n");
    writeWhiteAppearance(L"# Handlauf Materialien\n", L"handlaufApp", d + 2);
    writeWhiteAppearance(L"# Pfosten Materialien\n", L"pfostenApp", d + 2);
    writeWhiteAppearance(L"# Stab Materialien\n", L"stabApp", d + 2);
    writeWhiteAppearance(L"# Wange Materialien\n", L"wangeApp", d + 2);
    writeWhiteAppearance(L"# Stufen Materialien\n", L"stufenApp", d + 2);
    writeWhiteAppearance(L"# Setzstufen Materialien\n", L"setzstufenApp", d + 2);
    line(d + 1, L"]\n");
    line(d, L"}\n");
}

void DorvanStreamVrml::writeWhiteAppearance(const wchar_t* comment, const wchar_t* name, int level)
{
    // A shape without geometry draws nothing; it is there to define the appearance for later USE.
    line(level, comment);
    line(level, L"Shape {\n");
    line(level + 1, std::wstring(L"appearance DEF ") + name + L" Appearance {\n");
    line(level + 2, L"texture ImageTexture {url \"media/white.gif\"}\n");
    line(level + 1, L"}\n");
    line(level, L"}\n");
}

void DorvanStreamVrml::beginStairStructure()
{
    const int d = depth();
    line(d, L"DEF Treppe1 Transform {\n");
    line(d + 1, L"children [\n");
    line(d + 2, L"Switch {\n");
    line(d + 3, L"whichChoice -1\n");
    line(d + 3, L"choice [\n");
    line(d + 4, L"DEF Stringtouch TouchSensor { }\n");
    line(d + 4, L"DEF Treadtouch TouchSensor { }\n");
    line(d + 4, L"DEF Listtouch TouchSensor { }\n");
    line(d + 4, L"DEF Risertouch TouchSensor { }\n");
    line(d + 4, L"DEF Posttouch TouchSensor { }\n");
    line(d + 4, L"DEF Handrailtouch TouchSensor { }\n");
    line(d + 4, L"DEF Welltouch TouchSensor { }\n");
    line(d + 4, L"DEF Glasstouch TouchSensor { }\n");
    line(d + 3, L"]\n");
    line(d + 2, L"}\n");
    line(d + 2, L"DEF Spiegelung Transform {\n");
    line(d + 3, L"children [\n");
    line(d + 4, L"Switch {\n");
    line(d + 5, L"whichChoice -1\n");
    line(d + 5, L"choice [\n");
    line(d + 6, L"DEF FormBasic_ Transform {\n");
    line(d + 7, L"children [\n");
    line(d + 8, L"USE Listtouch\n");
    line(d + 8, L"DEF Listroot Transform {\n");
    line(d + 8, L"}\n");
    line(d + 7, L"]\n");
    line(d + 6, L"}\n");
    line(d + 5, L"]\n");
    line(d + 4, L"}\n");
    line(d + 4, L"DEF TREPPE Transform {\n");
    line(d + 5, L"children [\n");
    setDepth(d + 6);
}

void DorvanStreamVrml::endStairStructure()
{
    const int a = depth();
    line(a - 1, L"]\n");
    line(a - 2, L"}\n");
    line(a - 3, L"]\n");
    line(a - 4, L"}\n");
    line(a - 5, L"]\n");
    line(a - 6, L"}\n");
    setDepth(a - 6);
}

void DorvanStreamVrml::writeStairMesh(CMesh* mesh, const wchar_t* nodeName, const wchar_t* appearanceName)
{
    if (mesh == nullptr || mesh->polygons.isEmpty())
        return;
    const int a = depth();
    std::wstring name = identifierOf(nodeName);
    if (name.empty())
        name = kEmptyEntityName;
    const std::wstring appearance = identifierOf(appearanceName);

    line(a + 1, L"DEF " + name + L" Transform {\n");
    line(a + 2, L"children [\n");
    const std::vector<std::vector<const CPolygon*>> faces = facesByMaterial(*mesh);
    for (const std::vector<const CPolygon*>& shapeFaces : faces)
    {
        line(a + 3, L"Shape {\n");
        // Without a name to use, the shape is left unlit rather than given a USE of nothing.
        if (!appearance.empty())
            line(a + 4, L"appearance USE " + appearance + L"\n");
        line(a + 4, L"geometry IndexedFaceSet {\n");
        writeFaceSetGeometry(*mesh, shapeFaces, a + 5);
        line(a + 4, L"}\n");
        line(a + 3, L"}\n");
    }
    line(a + 2, L"]\n");
    line(a + 1, L"}\n");
}
