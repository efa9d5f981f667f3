// The stair writer's object: run-time class, the write sequence and the part groups.
#include "vrml/DorvanStreamVrml.h"

#include <string>

#include "base/CModuleRxClass.h"
#include "host/db/AdsCodes.h"
#include "host/db/acutWcMatch.h"
#include "model/CMesh.h"

AcRxClass* DorvanStreamVrml::gpDesc = nullptr;

// One stair part: the layers it takes and the names its nodes carry.
struct DorvanStreamVrml::Part
{
    const wchar_t* layerPattern;
    const wchar_t* nodeName;
    const wchar_t* appearanceName;
    const wchar_t* touchSensorName;
};

namespace
{
AcRxObject* createWriter()
{
    return new DorvanStreamVrml;
}

CModuleRxClass g_class(L"DorvanStreamVrml", L"CstImpStreamVrml", 1, &createWriter);
} // namespace

AcRxClass* DorvanStreamVrml::desc()
{
    return g_class.desc(gpDesc);
}

DorvanStreamVrml* DorvanStreamVrml::cast(const AcRxObject* object)
{
    return g_class.cast<DorvanStreamVrml>(object, gpDesc);
}

void DorvanStreamVrml::rxInit()
{
    g_class.init(gpDesc);
}

void DorvanStreamVrml::rxUninit()
{
    g_class.uninit(gpDesc);
}

AcRxClass* DorvanStreamVrml::isA() const
{
    return desc();
}

DorvanStreamVrml::~DorvanStreamVrml() = default;

void DorvanStreamVrml::collectMeshes(const wchar_t* pattern, AcArray<CMesh*>& meshes) const
{
    if (pattern == nullptr)
        return;
    for (int i = 0; i < meshCount(); ++i)
    {
        CMesh* mesh = meshAt(i);
        if (acutWcMatchEx(mesh->layer.c_str(), pattern, true) == RTNORM)
            meshes.append(mesh);
    }
}

// The parts in the order of the file.
const DorvanStreamVrml::Part DorvanStreamVrml::kParts[] = {
    {L"PFOSTEN*", L"post", L"pfostenApp", L"Posttouch"},
    {L"HANDLAUF*", L"handrail", L"handlaufApp", L"Handrailtouch"},
    {L"STAEBE*", L"list", L"stabApp", L"Listtouch"},
    {L"WANGE*", L"string", L"wangeApp", L"Stringtouch"},
    {L"VISUA*", L"tread", L"stufenApp", L"Treadtouch"},
};

bool DorvanStreamVrml::write(const wchar_t* fileName)
{
    const int count = meshCount();
    m_texture = StairTexture();
    closeFile();
    clearError();
    resetUnwritableValueCount();
    if (count == 0 || !openFile(fileName))
        return false;
    writeHeader();
    // The presentation starts from this camera whatever the settings say; it has no standard
    // viewpoints, named views or background.
    writeDefaultViewpoint();
    writeStairMaterials();
    beginStairStructure();
    for (const Part& part : kParts)
        writePart(part);
    endStairStructure();
    writeSubstitutionNote();
    closeFile();
    if (hasError())
        return false;
    // The appearances name the texture relative to the file: the scene is complete only with it.
    // A scene on standard output has no folder; its reader places the texture.
    if (output() == Output::kFile)
        m_texture = StairTexture::placeBeside(fileName);
    return true;
}

void DorvanStreamVrml::writePart(const Part& part)
{
    AcArray<CMesh*> meshes;
    collectMeshes(part.layerPattern, meshes);
    if (meshes.isEmpty())
        return;
    using Utf16 = CVrmlLineWriter::Utf16;
    const std::wstring nodeName(part.nodeName);
    out().line("DEF ", Utf16{nodeName}, " Transform {");
    out().line("children [");
    out().line("USE ", Utf16{part.touchSensorName});
    // A mesh without faces writes nothing but keeps its number, so that a mesh is called the
    // same whether or not an earlier one of its part produced faces.
    for (int i = 0; i < meshes.length(); ++i)
        writeStairMesh(meshes[i], (nodeName + std::to_wstring(i + 1)).c_str(), part.appearanceName);
    out().line("]");
    out().line("}");
}

void DorvanStreamVrml::writeDefaultViewpoint()
{
    // Without a current viewport the record keeps VRML's default camera.
    Viewpoint viewpoint;
    getCurrentViewpoint(viewpoint);
    writeViewpoint(viewpoint, L"Ansich", nullptr);
}
