#include "host/win/File.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

#include "host/win/FileDescriptor.h"
#include "host/win/FileReplacement.h"
#include "host/win/SystemError.h"
#include "host/win/WidePath.h"
#include "host/win/WideText.h"

namespace
{
thread_local DWORD t_lastError = ERROR_SUCCESS;

struct OpenFile
{
    int descriptor;
    std::uint64_t unsentBytes = 0; // written since write-back was last started
};

// Handles this process has open. A handle is looked up here before use, so that a stale or
// made-up handle gives ERROR_INVALID_HANDLE instead of touching memory that is not a file.
std::mutex g_openMutex;
std::unordered_set<OpenFile*> g_open;

int descriptorOf(HANDLE handle)
{
    std::lock_guard<std::mutex> lock(g_openMutex);
    auto* file = static_cast<OpenFile*>(handle);
    return g_open.count(file) != 0 ? file->descriptor : -1;
}

// A long file's data are sent on to the disk every kWritebackBytes while it is written (the
// system is asked to start writing them back, and does so alongside): a FlushFileBuffers at its
// end then waits for the last piece only, not for the whole file. Where the system cannot
// (a pipe, a device), nothing changes.
constexpr std::uint64_t kWritebackBytes = 16 * 1024 * 1024;

void startWriteback(OpenFile& file, int descriptor, DWORD written)
{
    file.unsentBytes += written;
    if (file.unsentBytes < kWritebackBytes)
        return;
    const off_t end = ::lseek(descriptor, 0, SEEK_CUR);
    if (end >= static_cast<off_t>(file.unsentBytes))
        ::sync_file_range(descriptor, end - static_cast<off_t>(file.unsentBytes),
                          static_cast<off_t>(file.unsentBytes), SYNC_FILE_RANGE_WRITE);
    file.unsentBytes = 0;
}

BOOL fail(DWORD code)
{
    t_lastError = code;
    return FALSE;
}

BOOL succeed()
{
    t_lastError = ERROR_SUCCESS;
    return TRUE;
}

bool toPath(const wchar_t* wide, std::string& path)
{
    if (wide == nullptr || *wide == L'\0')
        return false;
    path = widePathBytes(wide);
    return true;
}

// The open() flags for CreateFileW's access, disposition and flags; `ok` false for a combination
// this platform cannot give.
int openFlags(DWORD access, DWORD disposition, DWORD attributes, bool& ok)
{
    ok = true;
    const bool reading = (access & GENERIC_READ) != 0;
    const bool appending = (access & FILE_APPEND_DATA) != 0 && (access & GENERIC_WRITE) == 0;
    const bool writing = (access & GENERIC_WRITE) != 0 || appending;
    int flags = O_CLOEXEC | (reading && writing ? O_RDWR : writing ? O_WRONLY : O_RDONLY);
    if (appending)
        flags |= O_APPEND;
    if (attributes & FILE_FLAG_OPEN_REPARSE_POINT)
        flags |= O_NOFOLLOW;
    if (!reading && !writing)
    {
        // A handle for asking about the file only: it needs no right to read the file, and
        // opening it never blocks (a pipe without a writer, say). It cannot make a file.
        ok = disposition == OPEN_EXISTING;
        return O_PATH | (flags & (O_CLOEXEC | O_NOFOLLOW));
    }
    switch (disposition)
    {
    case CREATE_NEW:
        return flags | O_CREAT | O_EXCL;
    case CREATE_ALWAYS:
        return flags | O_CREAT | O_TRUNC;
    case OPEN_EXISTING:
        return flags;
    case OPEN_ALWAYS:
        return flags | O_CREAT;
    case TRUNCATE_EXISTING:
        ok = writing;
        return flags | O_TRUNC;
    default:
        ok = false;
        return flags;
    }
}

std::wstring hex4(unsigned value)
{
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring text;
    for (int shift = 12; shift >= 0; shift -= 4)
        text.push_back(kDigits[(value >> shift) & 0xF]);
    // Trim leading zeros as the system's names do (tmp1A2B.tmp, tmpF.tmp).
    const std::size_t first = text.find_first_not_of(L'0');
    return first == std::wstring::npos ? L"0" : text.substr(first);
}

// The name GetTempFileNameW forms, or an empty text when it would not fit MAX_PATH.
std::wstring tempName(const wchar_t* folder, const wchar_t* prefix, unsigned number)
{
    std::wstring name = folder;
    if (!name.empty() && name.back() != L'/')
        name += L'/';
    name += std::wstring(prefix ? prefix : L"").substr(0, 3) + hex4(number) + L".tmp";
    return name.size() < MAX_PATH ? name : std::wstring();
}
} // namespace

DWORD GetLastError()
{
    return t_lastError;
}

void SetLastError(DWORD code)
{
    t_lastError = code;
}

HANDLE CreateFileW(const wchar_t* path, DWORD access, DWORD, void*, DWORD disposition,
                   DWORD attributes, HANDLE)
{
    std::string file;
    if (!toPath(path, file))
    {
        fail(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    bool valid = false;
    const int flags = openFlags(access, disposition, attributes, valid);
    if (!valid)
    {
        fail(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    int descriptor = -1;
    do
        descriptor = ::open(file.c_str(), flags, 0666);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
    {
        fail(systemErrorFromErrno(errno, file));
        return INVALID_HANDLE_VALUE;
    }
    struct stat info;
    if (::fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode))
    {
        ::close(descriptor);
        fail(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    succeed();
    return adoptFileDescriptor(descriptor);
}

HANDLE adoptFileDescriptor(int descriptor)
{
    if (descriptor < 0)
        return INVALID_HANDLE_VALUE;
    auto* opened = new OpenFile{descriptor};
    std::lock_guard<std::mutex> lock(g_openMutex);
    g_open.insert(opened);
    return opened;
}

int fileDescriptorOf(HANDLE handle)
{
    return descriptorOf(handle);
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD length, DWORD* read, void* overlapped)
{
    if (read)
        *read = 0;
    const int descriptor = descriptorOf(file);
    if (descriptor < 0)
        return fail(ERROR_INVALID_HANDLE);
    if (overlapped != nullptr || (buffer == nullptr && length > 0))
        return fail(ERROR_INVALID_PARAMETER);
    DWORD total = 0;
    while (total < length)
    {
        const ssize_t n = ::read(descriptor, static_cast<char*>(buffer) + total, length - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(systemErrorFromErrno(errno));
        if (n == 0)
            break;
        total += static_cast<DWORD>(n);
        if (read)
            *read = total;
    }
    return succeed();
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD length, DWORD* written, void* overlapped)
{
    if (written)
        *written = 0;
    const int descriptor = descriptorOf(file);
    if (descriptor < 0)
        return fail(ERROR_INVALID_HANDLE);
    if (overlapped != nullptr || (buffer == nullptr && length > 0))
        return fail(ERROR_INVALID_PARAMETER);
    DWORD total = 0;
    while (total < length)
    {
        const ssize_t n =
            ::write(descriptor, static_cast<const char*>(buffer) + total, length - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(n == 0 ? ERROR_WRITE_FAULT : systemErrorFromErrno(errno, {}, true));
        total += static_cast<DWORD>(n);
        if (written)
            *written = total;
    }
    startWriteback(*static_cast<OpenFile*>(file), descriptor, total);
    return succeed();
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method)
{
    const int descriptor = descriptorOf(file);
    if (descriptor < 0)
    {
        fail(ERROR_INVALID_HANDLE);
        return INVALID_SET_FILE_POINTER;
    }
    const int whence = method == FILE_BEGIN     ? SEEK_SET
                       : method == FILE_CURRENT ? SEEK_CUR
                       : method == FILE_END     ? SEEK_END
                                                : -1;
    if (whence < 0)
    {
        fail(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // Without an upper half the distance is a signed 32-bit value; with one, the two halves form a
    // signed 64-bit value.
    const std::int64_t offset =
        distanceHigh
            ? static_cast<std::int64_t>(
                  static_cast<std::uint64_t>(static_cast<std::uint32_t>(*distanceHigh)) << 32 |
                  static_cast<std::uint32_t>(distance))
            : static_cast<std::int64_t>(distance);
    std::int64_t base = 0;
    struct stat info;
    if (whence == SEEK_CUR)
        base = ::lseek(descriptor, 0, SEEK_CUR);
    else if (whence == SEEK_END)
        base = ::fstat(descriptor, &info) == 0 ? info.st_size : -1;
    if (base < 0)
    {
        fail(systemErrorFromErrno(errno));
        return INVALID_SET_FILE_POINTER;
    }
    if (offset < 0 && base < -offset)
    {
        fail(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    const std::int64_t target = base + offset;
    if (distanceHigh == nullptr && target > 0xFFFFFFFE)
    {
        // The position would not fit the lower half alone; the caller must ask with an upper half.
        fail(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    const off_t position = ::lseek(descriptor, static_cast<off_t>(target), SEEK_SET);
    if (position < 0)
    {
        fail(systemErrorFromErrno(errno));
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh)
        *distanceHigh = static_cast<LONG>(static_cast<std::uint64_t>(position) >> 32);
    succeed();
    return static_cast<DWORD>(position);
}

BOOL SetEndOfFile(HANDLE file)
{
    const int descriptor = descriptorOf(file);
    if (descriptor < 0)
        return fail(ERROR_INVALID_HANDLE);
    const off_t position = ::lseek(descriptor, 0, SEEK_CUR);
    if (position < 0 || ::ftruncate(descriptor, position) != 0)
        return fail(systemErrorFromErrno(errno, {}, true));
    return succeed();
}

DWORD GetFileSize(HANDLE file, DWORD* sizeHigh)
{
    const int descriptor = descriptorOf(file);
    struct stat info;
    if (descriptor < 0 || ::fstat(descriptor, &info) != 0)
    {
        fail(descriptor < 0 ? ERROR_INVALID_HANDLE : systemErrorFromErrno(errno));
        return INVALID_FILE_SIZE;
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (sizeHigh)
        *sizeHigh = static_cast<DWORD>(size >> 32);
    succeed();
    return static_cast<DWORD>(size);
}

BOOL FlushFileBuffers(HANDLE file)
{
    const int descriptor = descriptorOf(file);
    if (descriptor < 0)
        return fail(ERROR_INVALID_HANDLE);
    // Devices and pipes cannot be synchronised; there is nothing buffered to lose for them.
    if (::fsync(descriptor) != 0 && errno != EINVAL && errno != EROFS)
        return fail(systemErrorFromErrno(errno, {}, true));
    return succeed();
}

BOOL CloseHandle(HANDLE handle)
{
    auto* file = static_cast<OpenFile*>(handle);
    {
        std::lock_guard<std::mutex> lock(g_openMutex);
        if (g_open.erase(file) == 0)
            return fail(ERROR_INVALID_HANDLE);
    }
    // The descriptor is gone after close() even when it reports an error (a late write failure on
    // some file systems); that error is the caller's to know.
    const int result = ::close(file->descriptor);
    const int error = errno;
    delete file;
    return result == 0 ? succeed() : fail(systemErrorFromErrno(error, {}, true));
}

HANDLE GetStdHandle(DWORD device)
{
    if (device != STD_OUTPUT_HANDLE)
    {
        fail(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // One entry for the process, never closed: the descriptor belongs to whoever started it.
    static OpenFile* const standardOutput = []
    {
        auto* opened = new OpenFile{STDOUT_FILENO};
        std::lock_guard<std::mutex> lock(g_openMutex);
        g_open.insert(opened);
        return opened;
    }();
    succeed();
    return standardOutput;
}

BOOL DeleteFileW(const wchar_t* path)
{
    std::string file;
    if (!toPath(path, file))
        return fail(ERROR_PATH_NOT_FOUND);
    struct stat info;
    if (::lstat(file.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return fail(ERROR_ACCESS_DENIED);
    if (::unlink(file.c_str()) != 0)
        return fail(systemErrorFromErrno(errno, file));
    return succeed();
}

BOOL MoveFileExW(const wchar_t* from, const wchar_t* to, DWORD flags)
{
    std::string source, target;
    if (!toPath(from, source) || !toPath(to, target))
        return fail(ERROR_PATH_NOT_FOUND);
    int result = 0;
    if (flags & MOVEFILE_REPLACE_EXISTING)
        result = ::rename(source.c_str(), target.c_str());
    else
    {
        result = ::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
        // File systems without the no-replace rename: check first (not atomic, but never replaces
        // a file that was there before the call).
        if (result != 0 && errno == EINVAL)
        {
            struct stat info;
            if (::lstat(target.c_str(), &info) == 0)
                return fail(ERROR_ALREADY_EXISTS);
            result = ::rename(source.c_str(), target.c_str());
        }
        if (result != 0 && errno == EEXIST)
            return fail(ERROR_ALREADY_EXISTS);
    }
    if (result != 0)
        return fail(systemErrorFromErrno(errno, errno == ENOENT ? source : target));
    if ((flags & MOVEFILE_WRITE_THROUGH) && !syncFolderOf(target))
        return fail(systemErrorFromErrno(errno, {}, true));
    return succeed();
}

DWORD GetFileAttributesW(const wchar_t* path)
{
    std::string file;
    if (!toPath(path, file))
    {
        fail(ERROR_PATH_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    struct stat info;
    if (::stat(file.c_str(), &info) != 0)
    {
        fail(systemErrorFromErrno(errno, file));
        return INVALID_FILE_ATTRIBUTES;
    }
    succeed();
    if (S_ISDIR(info.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY;
    if (!S_ISREG(info.st_mode))
        return FILE_ATTRIBUTE_DEVICE;
    // Rights here belong to users rather than to the file; what counts is whether this process
    // may write it (a read-only file system included).
    return ::access(file.c_str(), W_OK) == 0 ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

DWORD GetFinalPathNameByHandleW(HANDLE file, wchar_t* filePath, DWORD length, DWORD)
{
    const int descriptor = descriptorOf(file);
    if (descriptor < 0)
    {
        fail(ERROR_INVALID_HANDLE);
        return 0;
    }
    // The system keeps the resolved name of every open descriptor.
    std::string name(4096, '\0');
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t size = ::readlink(link.c_str(), name.data(), name.size());
    if (size <= 0 || static_cast<std::size_t>(size) >= name.size() || name[0] != '/')
    {
        // No name in the file system (a pipe, a socket) or none this platform tells.
        fail(size < 0 ? systemErrorFromErrno(errno) : ERROR_PATH_NOT_FOUND);
        return 0;
    }
    name.resize(static_cast<std::size_t>(size));
    const std::wstring wide = pathBytesToWide(name);
    succeed();
    if (filePath == nullptr || length <= wide.size())
        return static_cast<DWORD>(wide.size() + 1);
    std::wmemcpy(filePath, wide.c_str(), wide.size() + 1);
    return static_cast<DWORD>(wide.size());
}

DWORD GetTempPathW(DWORD length, wchar_t* buffer)
{
    const char* fromEnvironment = std::getenv("TMPDIR");
    std::wstring folder =
        utf8ToWide(fromEnvironment && *fromEnvironment ? fromEnvironment : "/tmp");
    if (folder.back() != L'/')
        folder += L'/';
    const auto needed = static_cast<DWORD>(folder.size() + 1);
    if (buffer == nullptr || length < needed)
    {
        succeed();
        return needed;
    }
    std::wmemcpy(buffer, folder.c_str(), folder.size() + 1);
    succeed();
    return needed - 1;
}

UINT GetTempFileNameW(const wchar_t* path, const wchar_t* prefix, UINT unique,
                      wchar_t* tempFileName)
{
    if (path == nullptr || tempFileName == nullptr)
    {
        fail(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (unique != 0)
    {
        const std::wstring name = tempName(path, prefix, unique & 0xFFFF);
        if (name.empty())
        {
            fail(ERROR_BUFFER_OVERFLOW);
            return 0;
        }
        std::wmemcpy(tempFileName, name.c_str(), name.size() + 1);
        succeed();
        return unique;
    }
    // Start somewhere different in every process, then try the numbers in turn until a name is
    // free.
    static std::mutex counterMutex;
    static unsigned counter = static_cast<unsigned>(::getpid()) * 2654435761u;
    for (int attempt = 0; attempt < 0x10000; ++attempt)
    {
        unsigned number;
        {
            std::lock_guard<std::mutex> lock(counterMutex);
            number = (++counter & 0xFFFF) ? (counter & 0xFFFF) : (++counter & 0xFFFF);
        }
        const std::wstring name = tempName(path, prefix, number);
        if (name.empty())
        {
            fail(ERROR_BUFFER_OVERFLOW);
            return 0;
        }
        const std::string file = widePathBytes(name);
        const int descriptor = ::open(file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (descriptor >= 0)
        {
            ::close(descriptor);
            std::wmemcpy(tempFileName, name.c_str(), name.size() + 1);
            succeed();
            return number;
        }
        if (errno != EEXIST)
        {
            fail(systemErrorFromErrno(errno, file, true));
            return 0;
        }
    }
    fail(ERROR_FILE_EXISTS);
    return 0;
}

bool isSameFile(const wchar_t* first, const wchar_t* second)
{
    if (first == nullptr || second == nullptr)
        return false;
    struct stat one
    {
    };
    struct stat other
    {
    };
    return ::stat(widePath(first).c_str(), &one) == 0 &&
           ::stat(widePath(second).c_str(), &other) == 0 && one.st_dev == other.st_dev &&
           one.st_ino == other.st_ino;
}
