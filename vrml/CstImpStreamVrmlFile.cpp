// The writer's output file: buffered text, creation beside the target, compression, and the
// rename that puts a finished file into place.
#include "vrml/CstImpStreamVrml.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "host/win/WideText.h"
#include "prefs/LumoraPreferences.h"
#include "vrml/GzipCompressor.h"
#include "vrml/SystemErrorCode.h"

namespace
{
// Text is handed to the system in pieces of about this size rather than line by line.
constexpr std::size_t kFlushThreshold = 64 * 1024;

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Writes the UTF-8 of `c` (at most four bytes) at `out` and returns the end. A value that is no
// code point becomes U+FFFD.
char* appendUtf8(char* out, char32_t c)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = kReplacementCharacter;
    if (c < 0x80)
        *out++ = static_cast<char>(c);
    else if (c < 0x800)
    {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// All bytes, through interrupted and partial writes. Returns 0 or the errno of the failure.
int writeAll(int file, const char* data, std::size_t size)
{
    while (size > 0)
    {
        const ssize_t written = ::write(file, data, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file the target name stands for: an existing link is followed, so that the finished file
// replaces what the link points at and the link stays. Fails (errno set) for a folder and for a
// file that may not be written, which the writer could otherwise replace through its folder.
bool resolveTarget(const std::string& path, std::string& target)
{
    struct stat status;
    if (::stat(path.c_str(), &status) != 0)
    {
        if (errno != ENOENT)
            return false;
        target = path; // a new file, or a link to nothing yet: written where the name says
        return true;
    }
    if (S_ISDIR(status.st_mode))
    {
        errno = EISDIR;
        return false;
    }
    if (::access(path.c_str(), W_OK) != 0)
        return false;
    char resolved[PATH_MAX];
    target = ::realpath(path.c_str(), resolved) != nullptr ? resolved : path;
    return true;
}

// A new file beside `target` that no other writer uses; -1 (errno set) when none can be made.
int createWorkFile(const std::string& target, std::string& workPath)
{
    static unsigned long s_counter = 0;
    const std::string stem = folderOf(target) + "/." + nameOf(target) + ".lumora-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        workPath = stem + std::to_string(++s_counter);
        const int file = ::open(workPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file >= 0 || errno != EEXIST)
            return file;
    }
    errno = EEXIST;
    return -1;
}
} // namespace

void CstImpStreamVrml::writeText(const wchar_t* text)
{
    if (!isFileOpen() || text == nullptr)
        return;
    // Room for the longest encoding first, so that the common ASCII text is copied byte by byte
    // without a capacity check for each.
    const std::size_t length = std::wcslen(text);
    const std::size_t start = m_pending.size();
    m_pending.resize(start + 4 * length);
    char* out = m_pending.data() + start;
    for (const wchar_t* c = text; c != text + length; ++c)
    {
        const auto code = static_cast<char32_t>(*c);
        if (code < 0x80)
            *out++ = static_cast<char>(code);
        else
            out = appendUtf8(out, code);
    }
    m_pending.resize(static_cast<std::size_t>(out - m_pending.data()));
    if (m_pending.size() >= kFlushThreshold)
        flushOutput();
}

void CstImpStreamVrml::flushOutput()
{
    if (m_pending.empty() || m_fileDescriptor < 0)
        return;
    if (const int failure = writeAll(m_fileDescriptor, m_pending.data(), m_pending.size()); failure != 0)
    {
        // What did not reach the file is lost, as an unbuffered write of it would have been.
        recordError(errorCodeFromErrno(failure));
        m_writeFailed = true;
    }
    else
        m_bytesWritten += m_pending.size();
    m_pending.clear();
}

bool CstImpStreamVrml::openFile(const wchar_t* fileName)
{
    closeFile();
    if (fileName == nullptr || *fileName == L'\0')
    {
        recordError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    std::string target;
    if (!resolveTarget(wideToUtf8(fileName), target))
    {
        recordError(errorCodeFromErrno(errno));
        return false;
    }
    std::string workPath;
    const int file = createWorkFile(target, workPath);
    if (file < 0)
    {
        recordError(errorCodeFromErrno(errno));
        return false;
    }
    m_fileDescriptor = file;
    m_fileName = fileName;
    m_targetPath = target;
    m_workPath = workPath;
    m_pending.clear();
    m_bytesWritten = 0;
    m_writeFailed = false;
    setOutputFile(file);
    return true;
}

bool CstImpStreamVrml::compressFile(int fileDescriptor, bool best)
{
    m_compressionError = 0;
    if (compressOpenFile(fileDescriptor, m_fileName.c_str(), best, m_compressionError))
        return true;
    if (m_compressionError == 0)
        m_compressionError = ERROR_GEN_FAILURE;
    return false;
}

void CstImpStreamVrml::closeFile()
{
    if (m_fileDescriptor >= 0)
    {
        flushOutput();
        bool keep = !m_writeFailed;
        const int compression = LumoraPreferences::getInstance()->compression();
        if (keep && compression != LumoraPreferences::kNoCompression &&
            !compressFile(m_fileDescriptor, compression == LumoraPreferences::kGzipBestCompression))
        {
            recordError(m_compressionError);
            // The complete plain text is a readable file still; only a file the compressor left
            // cut short is dropped.
            keep = plainTextIntact();
        }
        if (keep && ::fsync(m_fileDescriptor) != 0 && errno != EINVAL)
        {
            recordError(errorCodeFromErrno(errno));
            keep = false;
        }
        if (::close(m_fileDescriptor) != 0 && keep)
        {
            recordError(errorCodeFromErrno(errno));
            keep = false;
        }
        m_fileDescriptor = -1;
        setOutputFile(-1);
        if (keep && ::rename(m_workPath.c_str(), m_targetPath.c_str()) != 0)
        {
            recordError(errorCodeFromErrno(errno));
            keep = false;
        }
        if (!keep)
            discardFile();
        m_pending.clear();
    }
    m_definedMaterials.clear();
    m_definedMaterialSet.clear();
}

bool CstImpStreamVrml::plainTextIntact() const
{
    struct stat status;
    return ::fstat(m_fileDescriptor, &status) == 0 &&
           static_cast<unsigned long long>(status.st_size) == m_bytesWritten;
}

void CstImpStreamVrml::discardFile() { ::unlink(m_workPath.c_str()); }
