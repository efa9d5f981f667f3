// The stair writer's object: run-time class, the write sequence and the part groups.
#include "vrml/DorvanStreamVrml.h"

#include <string>

#include "host/db/AdsCodes.h"
#include "host/db/acutWcMatch.h"
#include "host/rx/AcRxClass.h"
#include "host/rx/AcRxDictionary.h"
#include "host/rx/acrxAbort.h"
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
constexpr const wchar_t* kClassName = L"DorvanStreamVrml";

// The descriptor rxInit made, which alone counts as this module's (desc() may remember whatever
// the dictionary holds under the name).
AcRxClass* g_registeredHere = nullptr;

AcRxObject* registeredEntry()
{
    AcRxDictionary* classes = acrxClassDictionary();
    return classes != nullptr ? classes->at(kClassName) : nullptr;
}

AcRxObject* createWriter()
{
    return new DorvanStreamVrml;
}
} // namespace

AcRxClass* DorvanStreamVrml::desc()
{
    // The remembered descriptor is trusted only while the dictionary still holds it: a class
    // removed at unload must not be handed out afterwards.
    AcRxObject* registered = registeredEntry();
    if (gpDesc == nullptr || registered != gpDesc)
        gpDesc = AcRxClass::cast(registered);
    return gpDesc;
}

DorvanStreamVrml* DorvanStreamVrml::cast(const AcRxObject* object)
{
    if (object == nullptr)
        return nullptr;
    const AcRxClass* objectClass = object->isA();
    const AcRxClass* writerClass = desc();
    if (objectClass != nullptr && writerClass != nullptr && objectClass->isDerivedFrom(writerClass))
        return const_cast<DorvanStreamVrml*>(static_cast<const DorvanStreamVrml*>(object));
    return nullptr;
}

void DorvanStreamVrml::rxInit()
{
    if (AcRxObject* registered = registeredEntry())
    {
        // Adopting a descriptor that someone else made would give their objects this writer's
        // casts; the name is theirs, so the module cannot go on.
        if (registered == g_registeredHere)
            return;
        acrx_abort(L"Class mismatch");
    }
    g_registeredHere =
        newAcRxClass(kClassName, L"CstImpStreamVrml", 1, &createWriter, nullptr, nullptr);
    gpDesc = g_registeredHere;
}

void DorvanStreamVrml::rxUninit()
{
    if (g_registeredHere != nullptr && registeredEntry() == g_registeredHere)
        deleteAcRxClass(g_registeredHere);
    g_registeredHere = nullptr;
    gpDesc = nullptr;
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

bool DorvanStreamVrml::write(const wchar_t* fileName)
{
    // The parts in the order of the file.
    static const Part kParts[] = {
        {L"PFOSTEN*", L"post", L"pfostenApp", L"Posttouch"},
        {L"HANDLAUF*", L"handrail", L"handlaufApp", L"Handrailtouch"},
        {L"STAEBE*", L"list", L"stabApp", L"Listtouch"},
        {L"WANGE*", L"string", L"wangeApp", L"Stringtouch"},
        {L"VISUA*", L"tread", L"stufenApp", L"Treadtouch"},
    };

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
