// The writer's object: construction, run-time class, accessors and the capture stacks.
#include "vrml/CstImpStreamVrml.h"

#include "model/CMesh.h"
#include "host/db/AcDbHostApplicationServices.h"
#include "host/rx/AcRxClass.h"
#include "host/rx/AcRxDictionary.h"
#include "host/rx/acrxAbort.h"

AcRxClass* CstImpStreamVrml::gpDesc = nullptr;

namespace
{
constexpr const wchar_t* kClassName = L"CstImpStreamVrml";

// The descriptor rxInit made, which alone counts as this module's (desc() may remember whatever
// the dictionary holds under the name).
AcRxClass* g_registeredHere = nullptr;

AcRxObject* registeredEntry()
{
    AcRxDictionary* classes = acrxClassDictionary();
    return classes != nullptr ? classes->at(kClassName) : nullptr;
}

AcRxObject* createWriter() { return new CstImpStreamVrml; }
} // namespace

AcRxClass* CstImpStreamVrml::desc()
{
    // The remembered descriptor is trusted only while the dictionary still holds it: a class
    // removed at unload must not be handed out afterwards.
    AcRxObject* registered = registeredEntry();
    if (gpDesc == nullptr || registered != gpDesc)
        gpDesc = AcRxClass::cast(registered);
    return gpDesc;
}

CstImpStreamVrml* CstImpStreamVrml::cast(const AcRxObject* object)
{
    if (object == nullptr)
        return nullptr;
    const AcRxClass* objectClass = object->isA();
    const AcRxClass* writerClass = desc();
    if (objectClass != nullptr && writerClass != nullptr && objectClass->isDerivedFrom(writerClass))
        return const_cast<CstImpStreamVrml*>(static_cast<const CstImpStreamVrml*>(object));
    return nullptr;
}

void CstImpStreamVrml::rxInit()
{
    if (AcRxObject* registered = registeredEntry())
    {
        // Adopting a descriptor that someone else made would give their objects this writer's
        // casts; the name is theirs, so the module cannot go on.
        if (registered == g_registeredHere)
            return;
        acrx_abort(L"Class mismatch");
    }
    g_registeredHere = newAcRxClass(kClassName, L"AcRxObject", 1, &createWriter, nullptr, nullptr);
    gpDesc = g_registeredHere;
}

void CstImpStreamVrml::rxUninit()
{
    if (g_registeredHere != nullptr && registeredEntry() == g_registeredHere)
        deleteAcRxClass(g_registeredHere);
    g_registeredHere = nullptr;
    gpDesc = nullptr;
}

AcRxClass* CstImpStreamVrml::isA() const { return desc(); }

CstImpStreamVrml::CstImpStreamVrml() : m_database(acdbHostApplicationServices()->workingDatabase())
{
    setSink(&m_sink);
}

CstImpStreamVrml::~CstImpStreamVrml()
{
    for (CMesh* mesh : m_meshes)
        delete mesh;
    m_meshes.removeAll();
    closeFile();
}

void CstImpStreamVrml::setModelName(const wchar_t* name) { m_modelName = name != nullptr ? name : L""; }

CMesh* CstImpStreamVrml::meshAt(int index) const
{
    return index >= 0 && index < m_meshes.length() ? m_meshes[index] : nullptr;
}

CMesh* CstImpStreamVrml::currentMesh() const { return m_meshes.isEmpty() ? nullptr : m_meshes.last(); }

const CstImpStreamVrml::AnchorInfo* CstImpStreamVrml::anchorOf(const CMesh* mesh) const
{
    const auto found = m_anchors.find(mesh);
    return found != m_anchors.end() ? &found->second : nullptr;
}

void CstImpStreamVrml::adoptMesh(CMesh* mesh)
{
    if (mesh != nullptr)
        m_meshes.append(mesh);
}

void CstImpStreamVrml::closeGroup()
{
    out().line("]");
    out().line("}");
}

void CstImpStreamVrml::pushMaterial(const MaterialData& material) { m_materialStack.append(material); }

void CstImpStreamVrml::popMaterial()
{
    if (!m_materialStack.isEmpty())
        m_materialStack.removeLast();
}

void CstImpStreamVrml::topMaterial(MaterialData& out) const
{
    if (!m_materialStack.isEmpty())
        out = m_materialStack.last();
}

void CstImpStreamVrml::pushColor(int colorIndex) { m_colorStack.append(colorIndex); }

void CstImpStreamVrml::popColor()
{
    if (!m_colorStack.isEmpty())
        m_colorStack.removeLast();
}

int CstImpStreamVrml::topColor() const { return m_colorStack.isEmpty() ? kNoColor : m_colorStack.last(); }
