#include "vrml/CZlibCompressor.h"

#include <cstdio>
#include <vector>

#include "host/win/File.h"
#include "host/win/Processors.h"
#include "host/win/RuntimeError.h"
#include "host/win/WideText.h"
#include "vrml/CGzipBlockWriter.h"
#include "vrml/CTempFile.h"
#include "vrml/FileContent.h"

namespace
{
// One of the compressor's own temporary files, open without sharing and closed when it goes out
// of scope. A link in its place is refused: the file was created for this process alone.
class OpenedFile
{
  public:
    OpenedFile(const std::wstring& path, DWORD access)
        : m_file(CreateFileW(path.c_str(), access, 0, nullptr, OPEN_EXISTING,
                             FILE_FLAG_OPEN_REPARSE_POINT, nullptr))
    {
    }
    ~OpenedFile()
    {
        if (isOpen())
            CloseHandle(m_file);
    }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    HANDLE get() const { return m_file; }
    bool isOpen() const { return m_file != INVALID_HANDLE_VALUE; }

  private:
    HANDLE m_file;
};

// zlib's gzip functions do their file work through the C run-time and leave its error as the
// failing call set it; a failure of zlib's own (no memory for the stream, a bad mode) may leave
// none, hence the fallback. _set_doserrno(0) goes before each call.
DWORD zlibError(DWORD fallback)
{
    unsigned long code = 0;
    _get_doserrno(&code);
    return code != 0 ? static_cast<DWORD>(code) : fallback;
}

bool failWith(DWORD& errorCode, DWORD code)
{
    errorCode = code;
    return false;
}

void reportKeptText(const wchar_t* targetName, const std::wstring& keptPath)
{
    const std::string target =
        targetName != nullptr ? wideToUtf8(targetName) : std::string("the compressed file");
    std::fprintf(stderr,
                 "Lumora: %s could not be written completely; its plain text is kept in %s\n",
                 target.c_str(), wideToUtf8(keptPath).c_str());
}
} // namespace

CZlibCompressor::CZlibCompressor(const std::wstring& folder, bool searchSystem)
{
    if (!folder.empty())
        m_library = LoadLibraryW((folder + L"/" + kLibraryName).c_str());
    if (m_library == nullptr && searchSystem)
        m_library = LoadLibraryW(kLibraryName);
    if (m_library != nullptr)
        loadFunctions();
}

CZlibCompressor::~CZlibCompressor()
{
    if (m_library != nullptr)
        FreeLibrary(m_library);
}

void CZlibCompressor::loadFunctions()
{
    m_gzopen = reinterpret_cast<GzOpen>(GetProcAddress(m_library, "gzopen"));
    m_gzwrite = reinterpret_cast<GzWrite>(GetProcAddress(m_library, "gzwrite"));
    m_gzclose = reinterpret_cast<GzClose>(GetProcAddress(m_library, "gzclose"));
    m_ready = m_gzopen != nullptr && m_gzwrite != nullptr && m_gzclose != nullptr;
    if (m_ready)
        m_deflate.load(m_library);
    m_loadError = m_ready ? ERROR_SUCCESS : ERROR_PROC_NOT_FOUND;
}

bool CZlibCompressor::compress(HANDLE target, bool best, DWORD& errorCode,
                               const wchar_t* targetName) const
{
    if (!m_ready)
        return failWith(errorCode, m_loadError);
    CTempFile gzipFile;
    CTempFile plainFile;
    if (gzipFile.path().empty() || plainFile.path().empty())
        return failWith(errorCode, gzipFile.path().empty() ? gzipFile.creationError()
                                                           : plainFile.creationError());
    const OpenedFile plainCopy(plainFile.path(), GENERIC_READ | GENERIC_WRITE);
    if (!plainCopy.isOpen())
        return failWith(errorCode, GetLastError());
    const bool compressed =
        m_deflate.isComplete()
            ? compressInBlocks(target, gzipFile.path(), plainCopy.get(), best, errorCode)
            : compressIntoFile(target, gzipFile.path(), plainCopy.get(), best, errorCode);
    if (!compressed)
        return false;

    // Up to here the target has only been read.
    const OpenedFile gzipData(gzipFile.path(), GENERIC_READ);
    if (!gzipData.isOpen())
        return failWith(errorCode, GetLastError());
    switch (replaceFileContent(target, gzipData.get(), plainCopy.get(), errorCode))
    {
    case ReplaceResult::replaced:
        errorCode = ERROR_SUCCESS;
        return true;
    case ReplaceResult::restored:
        return false;
    case ReplaceResult::lost:
        plainFile.keep();
        reportKeptText(targetName, plainFile.path());
        return false;
    }
    return false;
}

// Reads the target from its start into the gzip stream on `gzipPath` and into `plainCopy`.
bool CZlibCompressor::compressIntoFile(HANDLE target, const std::wstring& gzipPath,
                                       HANDLE plainCopy, bool best, DWORD& errorCode) const
{
    // zlib takes the path in the C run-time's encoding of file names.
    _set_doserrno(0);
    void* stream = m_gzopen(wideToUtf8(gzipPath).c_str(), best ? "wb9" : "wb");
    if (stream == nullptr)
        return failWith(errorCode, zlibError(ERROR_GEN_FAILURE));
    const auto fail = [&](DWORD code)
    {
        m_gzclose(stream);
        return failWith(errorCode, code);
    };
    if (SetFilePointer(target, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        return fail(GetLastError());
    char buffer[kCopyBufferSize];
    for (;;)
    {
        const long n = readChunk(target, buffer, sizeof buffer);
        if (n < 0)
            return fail(GetLastError());
        if (n == 0)
            break;
        _set_doserrno(0);
        if (m_gzwrite(stream, buffer, static_cast<unsigned>(n)) != static_cast<int>(n))
            return fail(zlibError(ERROR_WRITE_FAULT));
        if (!writeChunk(plainCopy, buffer, static_cast<std::size_t>(n)))
            return fail(GetLastError());
    }
    // zlib holds back the end of the data until the stream is closed: a full device often shows
    // only here.
    _set_doserrno(0);
    if (m_gzclose(stream) != 0)
        return failWith(errorCode, zlibError(ERROR_WRITE_FAULT));
    return true;
}

// The same as compressIntoFile, deflated in blocks on several threads. Reading the target and
// writing both files stay on this thread.
bool CZlibCompressor::compressInBlocks(HANDLE target, const std::wstring& gzipPath,
                                       HANDLE plainCopy, bool best, DWORD& errorCode) const
{
    const OpenedFile gzipData(gzipPath, GENERIC_WRITE);
    if (!gzipData.isOpen())
        return failWith(errorCode, GetLastError());
    DWORD sinkError = ERROR_SUCCESS;
    CGzipBlockWriter writer(
        m_deflate, best ? 9 : Z_DEFAULT_COMPRESSION, processorsForThisProcess(),
        [&](const unsigned char* data, std::size_t size)
        {
            if (writeChunk(gzipData.get(), reinterpret_cast<const char*>(data), size))
                return true;
            sinkError = GetLastError();
            return false;
        });
    // A failure of the writer is its file's, or zlib's (no memory for a stream).
    const auto writerError = [&]
    { return sinkError != ERROR_SUCCESS ? sinkError : ERROR_WRITE_FAULT; };
    if (SetFilePointer(target, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        return failWith(errorCode, GetLastError());
    std::vector<char> buffer(CGzipBlockWriter::kBlockSize);
    for (;;)
    {
        const long n = readChunk(target, buffer.data(), static_cast<unsigned long>(buffer.size()));
        if (n < 0)
            return failWith(errorCode, GetLastError());
        if (n == 0)
            break;
        if (!writer.write(buffer.data(), static_cast<std::size_t>(n)))
            return failWith(errorCode, writerError());
        if (!writeChunk(plainCopy, buffer.data(), static_cast<std::size_t>(n)))
            return failWith(errorCode, GetLastError());
    }
    if (!writer.finish())
        return failWith(errorCode, writerError());
    return true;
}
