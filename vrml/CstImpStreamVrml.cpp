// The writer's object: construction, run-time class, and its parts: the capture, the file.
#include "vrml/CstImpStreamVrml.h"

#include <exception>

#include "host/db/AcDbHostApplicationServices.h"
#include "host/rx/AcRxClass.h"
#include "host/rx/AcRxDictionary.h"
#include "host/rx/acrxAbort.h"
#include "model/CMesh.h"
#include "prefs/LumoraPreferences.h"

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

AcRxObject* createWriter()
{
    return new CstImpStreamVrml;
}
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

AcRxClass* CstImpStreamVrml::isA() const
{
    return desc();
}

CstImpStreamVrml::CstImpStreamVrml()
    : m_capture(acdbHostApplicationServices()->workingDatabase()),
      m_file([this](DWORD code) { recordError(code); })
{
    setSink(&m_file);
}

CstImpStreamVrml::~CstImpStreamVrml()
{
    // Destroyed while an exception unwinds (memory ran out in the middle of a write), a file still
    // open is cut short: it is left to the file holder, which discards it, so that the former file
    // stays; closing would put the cut file in its place.
    if (std::uncaught_exceptions() == 0)
        closeFile();
}

void CstImpStreamVrml::setModelName(const wchar_t* name)
{
    m_modelName = name != nullptr ? name : L"";
}

CMesh* CstImpStreamVrml::meshAt(int index) const
{
    const AcArray<CMesh*>& meshes = m_capture.meshes();
    return index >= 0 && index < meshes.length() ? meshes[index] : nullptr;
}

void CstImpStreamVrml::beginEntity(AcDbEntity* entity, int /*mode*/)
{
    m_capture.beginEntity(entity);
}

void CstImpStreamVrml::addMesh(Adesk::UInt32 rows, Adesk::UInt32 columns,
                               const AcGePoint3d* vertices, const AcGiEdgeData*,
                               const AcGiFaceData*, const AcGiVertexData*, bool)
{
    m_capture.addGrid(rows, columns, vertices);
}

void CstImpStreamVrml::addShell(Adesk::UInt32 vertexCount, const AcGePoint3d* vertices,
                                Adesk::UInt32 faceListSize, const Adesk::Int32* faceList,
                                const AcGiEdgeData*, const AcGiFaceData*, const AcGiVertexData*,
                                const resbuf*, bool)
{
    m_capture.addShell(vertexCount, vertices, faceListSize, faceList);
}

void CstImpStreamVrml::closeGroup()
{
    out().line("]");
    out().line("}");
}

bool CstImpStreamVrml::openFile(const wchar_t* fileName)
{
    closeFile();
    if (!m_file.open(fileName))
        return false;
    out().clear();
    takeSettings();
    // A compressed export is deflated as it is written; without a zlib that can, the plain text
    // is written and compressed at the end.
    if (m_settings.compression != LumoraPreferences::kNoCompression)
        m_file.deflateWhileWriting(m_settings.compression ==
                                   LumoraPreferences::kGzipBestCompression);
    return true;
}

bool CstImpStreamVrml::compressFile(HANDLE file, bool best)
{
    return m_file.compress(file, best, m_compressionError);
}

void CstImpStreamVrml::closeFile()
{
    if (m_file.isOpen())
    {
        out().flush();
        const int compression = m_settings.compression;
        bool compressionFailed = false;
        if (!m_file.isDeflating() && !m_file.writeFailed() &&
            compression != LumoraPreferences::kNoCompression &&
            !compressFile(m_file.handle(), compression == LumoraPreferences::kGzipBestCompression))
        {
            recordError(m_compressionError);
            compressionFailed = true;
        }
        m_file.close(compressionFailed);
        out().clear();
    }
    m_definedMaterials.clear();
    m_isMaterialDefined.clear();
}
