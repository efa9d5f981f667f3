// The writer's object: construction, run-time class, and its parts: the capture, the file.
#include "vrml/CstImpStreamVrml.h"

#include <exception>
#include <typeinfo>

#include "base/CModuleRxClass.h"
#include "host/db/AcDbHostApplicationServices.h"
#include "host/rx/AcRxClass.h"
#include "host/rx/AcRxDictionary.h"
#include "host/rx/acrxAbort.h"
#include "host/win/DynamicLibrary.h"
#include "model/CMesh.h"
#include "prefs/LumoraPreferences.h"
#include "vrml/CFileSceneSink.h"
#include "vrml/CGzipSceneSink.h"
#include "vrml/CMeshSource.h"
#include "vrml/CSceneSink.h"
#include "vrml/GzipCompressor.h"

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

CstImpStreamVrml::CstImpStreamVrml() : m_capture(acdbHostApplicationServices()->workingDatabase())
{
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

bool CstImpStreamVrml::writesFromMeshSource() const
{
    return typeid(*this) == typeid(CstImpStreamVrml);
}

void CstImpStreamVrml::setMeshSource(std::unique_ptr<CMeshSource> source)
{
    m_meshSource = std::move(source);
}

void CstImpStreamVrml::setWriteProgress(std::function<void(std::size_t written)> progress)
{
    m_writeProgress = std::move(progress);
}

int CstImpStreamVrml::meshCount() const
{
    return m_meshSource != nullptr ? static_cast<int>(m_meshSource->meshes().size())
                                   : m_capture.meshes().length();
}

CMesh* CstImpStreamVrml::meshAt(int index) const
{
    if (m_meshSource != nullptr)
        return nullptr;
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

std::unique_ptr<CSceneSink> CstImpStreamVrml::openSink(const wchar_t* fileName)
{
    switch (m_output)
    {
    case Output::kStandardOutput:
        return std::make_unique<CStandardOutputSceneSink>();
    case Output::kMemory:
        m_memoryOutput.clear();
        return std::make_unique<CMemorySceneSink>(m_memoryOutput);
    case Output::kFile:
        break;
    }
    DWORD errorCode = ERROR_SUCCESS;
    std::unique_ptr<CFileSceneSink> file = CFileSceneSink::open(fileName, errorCode);
    if (file == nullptr)
        recordError(errorCode);
    return file;
}

bool CstImpStreamVrml::openFile(const wchar_t* fileName)
{
    closeFile();
    std::unique_ptr<CSceneSink> sink = openSink(fileName);
    if (sink == nullptr)
        return false;
    out().clear();
    takeSettings();
    // A compressed export is deflated as it is written; without a zlib that can, a file gets the
    // plain text and is compressed in place at the end, and other outputs cannot be compressed.
    if (m_settings.compression != LumoraPreferences::kNoCompression)
    {
        CSceneSink* plain = sink.get();
        if (auto gzip = CGzipSceneSink::open(sink, m_settings.compression ==
                                                       LumoraPreferences::kGzipBestCompression))
            sink = std::move(gzip);
        else if (m_output == Output::kFile)
            m_plainFile = static_cast<CFileSceneSink*>(plain);
        else
        {
            recordError(ERROR_MOD_NOT_FOUND);
            return false;
        }
    }
    m_sink = std::move(sink);
    setSink(m_sink.get());
    return true;
}

bool CstImpStreamVrml::compressFile(HANDLE file, bool best)
{
    m_compressionError = 0;
    if (compressOpenFile(file, m_plainFile != nullptr ? m_plainFile->fileName().c_str() : L"", best,
                         m_compressionError))
        return true;
    if (m_compressionError == 0)
        m_compressionError = ERROR_GEN_FAILURE;
    return false;
}

// The fallback when zlib could not deflate while writing: the finished plain text is compressed
// in place. When that fails the complete plain text is kept; a file the compressor left cut short
// is dropped.
bool CstImpStreamVrml::compressPlainFile()
{
    if (compressFile(m_plainFile->handle(),
                     m_settings.compression == LumoraPreferences::kGzipBestCompression))
        return true;
    recordError(m_compressionError);
    if (!m_plainFile->holdsAllBytes())
        m_plainFile->abandon();
    return false;
}

void CstImpStreamVrml::closeFile()
{
    if (m_sink != nullptr)
    {
        out().flush();
        if (m_plainFile != nullptr && !m_sink->failed())
            compressPlainFile();
        if (!m_sink->finish())
            recordError(m_sink->errorCode());
        m_outputBytes = m_sink->outputBytes();
        setSink(nullptr);
        m_sink.reset();
        m_plainFile = nullptr;
        out().clear();
    }
    m_definedMaterials.clear();
    m_isMaterialDefined.clear();
}
