#include "vrml/CZlibCompressor.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "host/win/WideText.h"
#include "vrml/CTempFile.h"
#include "vrml/FileContent.h"
#include "vrml/SystemErrorCode.h"

namespace
{
// A descriptor closed when it goes out of scope.
class OpenedFile
{
public:
    OpenedFile(const std::string& path, int flags) : m_file(::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW)) {}
    ~OpenedFile()
    {
        if (m_file >= 0)
            ::close(m_file);
    }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    int get() const { return m_file; }

private:
    int m_file;
};

// zlib leaves errno as the failing system call set it; a failure of its own (no memory for the
// stream, a bad mode) may leave it untouched, hence the fallback.
DWORD zlibError(DWORD fallback) { return errno != 0 ? errorCodeFromErrno(errno) : fallback; }

bool failWith(DWORD& errorCode, DWORD code)
{
    errorCode = code;
    return false;
}

void reportKeptText(const wchar_t* targetName, const std::string& keptPath)
{
    const std::string target = targetName != nullptr ? wideToUtf8(targetName) : std::string("the compressed file");
    std::fprintf(stderr, "Lumora: %s could not be written completely; its plain text is kept in %s\n",
                 target.c_str(), keptPath.c_str());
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
    m_loadError = m_ready ? ERROR_SUCCESS : ERROR_PROC_NOT_FOUND;
}

bool CZlibCompressor::compress(int target, bool best, DWORD& errorCode, const wchar_t* targetName) const
{
    if (!m_ready)
        return failWith(errorCode, m_loadError);
    CTempFile gzipFile;
    CTempFile plainFile;
    if (gzipFile.path().empty() || plainFile.path().empty())
        return failWith(errorCode, errorCodeFromErrno(gzipFile.path().empty() ? gzipFile.creationError()
                                                                              : plainFile.creationError()));
    const OpenedFile plainCopy(plainFile.path(), O_RDWR);
    if (plainCopy.get() < 0)
        return failWith(errorCode, errorCodeFromErrno(errno));
    if (!compressIntoFile(target, gzipFile.path(), plainCopy.get(), best, errorCode))
        return false;

    // Up to here the target has only been read.
    const OpenedFile gzipData(gzipFile.path(), O_RDONLY);
    if (gzipData.get() < 0)
        return failWith(errorCode, errorCodeFromErrno(errno));
    switch (replaceFileContent(target, gzipData.get(), plainCopy.get(), errorCode))
    {
    case ReplaceResult::replaced: errorCode = ERROR_SUCCESS; return true;
    case ReplaceResult::restored: return false;
    case ReplaceResult::lost:
        plainFile.keep();
        reportKeptText(targetName, plainFile.path());
        return false;
    }
    return false;
}

// Reads the target from its start into the gzip stream on `gzipPath` and into `plainCopy`.
bool CZlibCompressor::compressIntoFile(int target, const std::string& gzipPath, int plainCopy, bool best,
                                       DWORD& errorCode) const
{
    errno = 0;
    void* stream = m_gzopen(gzipPath.c_str(), best ? "wb9" : "wb");
    if (stream == nullptr)
        return failWith(errorCode, zlibError(ERROR_GEN_FAILURE));
    const auto fail = [&](DWORD code) {
        m_gzclose(stream);
        return failWith(errorCode, code);
    };
    if (::lseek(target, 0, SEEK_SET) < 0)
        return fail(errorCodeFromErrno(errno));
    char buffer[kCopyBufferSize];
    for (;;)
    {
        const long n = readChunk(target, buffer, sizeof buffer);
        if (n < 0)
            return fail(errorCodeFromErrno(errno));
        if (n == 0)
            break;
        errno = 0;
        if (m_gzwrite(stream, buffer, static_cast<unsigned>(n)) != static_cast<int>(n))
            return fail(zlibError(ERROR_WRITE_FAULT));
        if (!writeChunk(plainCopy, buffer, static_cast<unsigned long>(n)))
            return fail(errorCodeFromErrno(errno));
    }
    // zlib holds back the end of the data until the stream is closed: a full device often shows
    // only here.
    errno = 0;
    if (m_gzclose(stream) != 0)
        return failWith(errorCode, zlibError(ERROR_WRITE_FAULT));
    return true;
}
