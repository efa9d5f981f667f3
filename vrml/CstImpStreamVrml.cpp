// The writer's object: construction, run-time class, and its parts: the capture, the file.
#include "vrml/CstImpStreamVrml.h"

#include <exception>

#include "base/CModuleRxClass.h"
#include "host/db/AcDbHostApplicationServices.h"
#include "model/CMesh.h"
#include "prefs/LumoraPreferences.h"

AcRxClass* CstImpStreamVrml::gpDesc = nullptr;

namespace
{
AcRxObject* createWriter()
{
    return new CstImpStreamVrml;
}

CModuleRxClass g_class(L"CstImpStreamVrml", L"AcRxObject", 1, &createWriter);
} // namespace

AcRxClass* CstImpStreamVrml::desc()
{
    return g_class.desc(gpDesc);
}

CstImpStreamVrml* CstImpStreamVrml::cast(const AcRxObject* object)
{
    return g_class.cast<CstImpStreamVrml>(object, gpDesc);
}

void CstImpStreamVrml::rxInit()
{
    g_class.init(gpDesc);
}

void CstImpStreamVrml::rxUninit()
{
    g_class.uninit(gpDesc);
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
