#include "vrml/CSceneSink.h"

#include "host/win/File.h"
#include "vrml/ExportBreak.h"
#include "vrml/FileContent.h"

CSceneSink::~CSceneSink() = default;

void CSceneSink::writeBytes(const char* data, std::size_t size)
{
    // After a failure the output is incomplete whatever follows; what comes is dropped rather
    // than written after a gap.
    if (failed() || size == 0)
        return;
    // The user broke off the export: the output is given up at its end, as after a failed write.
    if (isExportBreakRequested())
    {
        fail(ERROR_CANCELLED);
        return;
    }
    if (put(data, size))
        m_bytesWritten += size;
}

void CSceneSink::fail(DWORD code)
{
    if (m_errorCode == 0)
        m_errorCode = code != 0 ? code : static_cast<DWORD>(ERROR_WRITE_FAULT);
}

bool CMemorySceneSink::put(const char* data, std::size_t size)
{
    m_bytes.append(data, size);
    return true;
}

bool CStandardOutputSceneSink::put(const char* data, std::size_t size)
{
    if (writeChunk(GetStdHandle(STD_OUTPUT_HANDLE), data, size))
        return true;
    fail(GetLastError());
    return false;
}
