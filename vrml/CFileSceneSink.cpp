#include "vrml/CFileSceneSink.h"

#include <cstdint>

#include "host/win/File.h"
#include "host/win/WidePath.h"
#include "vrml/FileContent.h"

std::unique_ptr<CFileSceneSink> CFileSceneSink::open(const wchar_t* fileName, DWORD& errorCode)
{
    errorCode = ERROR_SUCCESS;
    if (fileName == nullptr || *fileName == L'\0')
    {
        errorCode = ERROR_PATH_NOT_FOUND;
        return nullptr;
    }
    // The target is examined before anything is written; the finished file replaces what an
    // existing link points at, and the link stays.
    const ReplaceTarget target = checkReplaceTarget(widePathBytes(fileName));
    if (!target.isWritable())
    {
        // The module has always recorded a missing folder as a file that cannot be found, and its
        // callers know that code.
        errorCode = target.problem == ReplaceTarget::Problem::kFolderMissing
                        ? static_cast<DWORD>(ERROR_FILE_NOT_FOUND)
                        : target.systemErrorCode;
        return nullptr;
    }
    std::unique_ptr<CFileSceneSink> sink(new CFileSceneSink(fileName));
    if (!sink->m_replacement.begin(target.file))
    {
        errorCode = sink->m_replacement.systemErrorCode();
        return nullptr;
    }
    return sink;
}

CFileSceneSink::~CFileSceneSink() = default;

bool CFileSceneSink::put(const char* data, std::size_t size)
{
    if (::writeChunk(m_replacement.handle(), data, size))
        return true;
    // What did not reach the file is lost, as an unbuffered write of it would have been.
    fail(GetLastError());
    return false;
}

bool CFileSceneSink::holdsAllBytes()
{
    DWORD high = 0;
    const DWORD low = GetFileSize(m_replacement.handle(), &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != static_cast<DWORD>(ERROR_SUCCESS))
        return false;
    return (static_cast<std::uint64_t>(high) << 32 | low) == bytesWritten();
}

bool CFileSceneSink::finish()
{
    if (!m_replacement.isOpen())
        return !failed();
    if (failed())
    {
        m_replacement.abandon();
        return false;
    }
    // Flushed to the device, renamed over the target, the folder written through.
    if (m_replacement.commit())
        return true;
    fail(m_replacement.systemErrorCode());
    return false;
}
