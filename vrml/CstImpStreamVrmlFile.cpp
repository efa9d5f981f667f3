// The writer's output file: buffered text, creation beside the target, compression, and the
// rename that puts a finished file into place.
#include "vrml/CstImpStreamVrml.h"

#include <cstdint>
#include <string>

#include "host/win/File.h"
#include "host/win/Process.h"
#include "host/win/WideText.h"
#include "prefs/LumoraPreferences.h"
#include "vrml/FileContent.h"
#include "vrml/GzipCompressor.h"
#include "vrml/SystemErrorCode.h"

namespace
{
std::wstring folderOf(const std::wstring& path)
{
    const std::size_t slash = path.rfind(L'/');
    if (slash == std::wstring::npos)
        return L".";
    return slash == 0 ? L"/" : path.substr(0, slash);
}

std::wstring nameOf(const std::wstring& path)
{
    const std::size_t slash = path.rfind(L'/');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// The full path of an existing file with every link resolved; `path` itself when the system
// cannot tell.
std::wstring finalPathOf(const std::wstring& path)
{
    // A handle for asking only: it needs no right to the file and never blocks.
    const HANDLE file = CreateFileW(path.c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return path;
    std::wstring resolved(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file, resolved.data(),
                                             static_cast<DWORD>(resolved.size()),
                                             FILE_NAME_NORMALIZED);
    if (length >= resolved.size())
    {
        resolved.resize(length);
        length = GetFinalPathNameByHandleW(file, resolved.data(),
                                           static_cast<DWORD>(resolved.size()),
                                           FILE_NAME_NORMALIZED);
    }
    CloseHandle(file);
    if (length == 0 || length >= resolved.size())
        return path;
    resolved.resize(length);
    return resolved;
}

// The file the target name stands for: an existing link is followed, so that the finished file
// replaces what the link points at and the link stays. Fails (GetLastError tells why) for a
// folder and for a file that may not be written, which the writer could otherwise replace
// through its folder, and for a device or pipe, which the rename would replace by a plain file.
bool resolveTarget(const std::wstring& path, std::wstring& target)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
    {
        const DWORD code = GetLastError();
        if (code != static_cast<DWORD>(ERROR_FILE_NOT_FOUND) &&
            code != static_cast<DWORD>(ERROR_PATH_NOT_FOUND))
            return false;
        // A new file, or a link to nothing yet: written where the name says. A folder that is
        // missing or is a file shows when the work file is created.
        target = path;
        return true;
    }
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_READONLY)) != 0)
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    target = finalPathOf(path);
    return true;
}

// A new file beside `target` that no other writer uses, open for reading and writing and for
// others to read; INVALID_HANDLE_VALUE (GetLastError tells why) when none can be made.
HANDLE createWorkFile(const std::wstring& target, std::wstring& workPath)
{
    static unsigned long s_counter = 0;
    const std::wstring stem = folderOf(target) + L"/." + nameOf(target) + L".lumora-" +
                              std::to_wstring(GetCurrentProcessId()) + L"-";
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        workPath = stem + std::to_wstring(++s_counter);
        const HANDLE file = CreateFileW(workPath.c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE ||
            GetLastError() != static_cast<DWORD>(ERROR_FILE_EXISTS))
            return file;
    }
    return INVALID_HANDLE_VALUE;
}
} // namespace

void CstImpStreamVrml::writeOutput(const char* data, std::size_t size)
{
    // Without an open file the text goes nowhere, and that is no error.
    if (m_outputHandle == INVALID_HANDLE_VALUE)
        return;
    if (!::writeChunk(m_outputHandle, data, size))
    {
        // What did not reach the file is lost, as an unbuffered write of it would have been.
        recordError(GetLastError());
        m_writeFailed = true;
    }
    else
        m_bytesWritten += size;
}

void CstImpStreamVrml::flushOutput() { out().flush(); }

bool CstImpStreamVrml::openFile(const wchar_t* fileName)
{
    closeFile();
    if (fileName == nullptr || *fileName == L'\0')
    {
        recordError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    std::wstring target;
    if (!resolveTarget(fileName, target))
    {
        recordError(GetLastError());
        return false;
    }
    std::wstring workPath;
    const HANDLE file = createWorkFile(target, workPath);
    if (file == INVALID_HANDLE_VALUE)
    {
        recordError(fileCreationErrorCode(folderOf(target)));
        return false;
    }
    m_outputHandle = file;
    m_fileName = fileName;
    m_targetPath = target;
    m_workPath = workPath;
    out().clear();
    m_bytesWritten = 0;
    m_writeFailed = false;
    takeSettings();
    return true;
}

bool CstImpStreamVrml::compressFile(HANDLE file, bool best)
{
    m_compressionError = 0;
    if (compressOpenFile(file, m_fileName.c_str(), best, m_compressionError))
        return true;
    if (m_compressionError == 0)
        m_compressionError = ERROR_GEN_FAILURE;
    return false;
}

void CstImpStreamVrml::closeFile()
{
    if (m_outputHandle != INVALID_HANDLE_VALUE)
    {
        flushOutput();
        bool keep = !m_writeFailed;
        const int compression = m_settings.compression;
        if (keep && compression != LumoraPreferences::kNoCompression &&
            !compressFile(m_outputHandle, compression == LumoraPreferences::kGzipBestCompression))
        {
            recordError(m_compressionError);
            // The complete plain text is a readable file still; only a file the compressor left
            // cut short is dropped.
            keep = plainTextIntact();
        }
        if (keep && !FlushFileBuffers(m_outputHandle))
        {
            recordError(GetLastError());
            keep = false;
        }
        if (!CloseHandle(m_outputHandle) && keep)
        {
            recordError(GetLastError());
            keep = false;
        }
        m_outputHandle = INVALID_HANDLE_VALUE;
        if (keep && !MoveFileExW(m_workPath.c_str(), m_targetPath.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        {
            recordError(GetLastError());
            keep = false;
        }
        if (!keep)
            discardFile();
        out().clear();
    }
    m_definedMaterials.clear();
    m_isMaterialDefined.clear();
}

bool CstImpStreamVrml::plainTextIntact() const
{
    DWORD high = 0;
    const DWORD low = GetFileSize(m_outputHandle, &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != static_cast<DWORD>(ERROR_SUCCESS))
        return false;
    return (static_cast<std::uint64_t>(high) << 32 | low) == m_bytesWritten;
}

void CstImpStreamVrml::discardFile() { DeleteFileW(m_workPath.c_str()); }
