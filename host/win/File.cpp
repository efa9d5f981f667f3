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

#include "host/win/WideText.h"

namespace
{
thread_local DWORD t_lastError = ERROR_SUCCESS;

struct OpenFile
{
    int descriptor;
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

bool folderExists(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    struct stat info;
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The system error code for an errno of an operation on `path` (empty when there is none).
DWORD systemError(int error, const std::string& path = {}, bool writing = false)
{
    switch (error)
    {
    case ENOENT:
        return !path.empty() && !folderExists(path) ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EFBIG:
        return ERROR_FILE_TOO_LARGE;
    case ELOOP:
        return ERROR_CANT_RESOLVE_FILENAME;
    case EBUSY:
    case ETXTBSY:
        return ERROR_SHARING_VIOLATION;
    case ESPIPE:
        return ERROR_SEEK_ON_DEVICE;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case EIO:
        return writing ? ERROR_WRITE_FAULT : ERROR_READ_FAULT;
    default:
        return ERROR_GEN_FAILURE;
    }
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
    path = wideToUtf8(wide);
    return true;
}

int openFlags(DWORD access, DWORD disposition, bool& ok)
{
    ok = true;
    const bool reading = (access & GENERIC_READ) != 0;
    const bool writing = (access & GENERIC_WRITE) != 0;
    int flags = O_CLOEXEC | (reading && writing ? O_RDWR : writing ? O_WRONLY : O_RDONLY);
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

HANDLE CreateFileW(const wchar_t* path, DWORD access, DWORD, void*, DWORD disposition, DWORD,
                   HANDLE)
{
    std::string file;
    if (!toPath(path, file))
    {
        fail(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    bool valid = false;
    const int flags = openFlags(access, disposition, valid);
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
        fail(systemError(errno, file));
        return INVALID_HANDLE_VALUE;
    }
    struct stat info;
    if (::fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode))
    {
        ::close(descriptor);
        fail(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    auto* opened = new OpenFile{descriptor};
    {
        std::lock_guard<std::mutex> lock(g_openMutex);
        g_open.insert(opened);
    }
    succeed();
    return opened;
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
            return fail(systemError(errno));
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
            return fail(n == 0 ? ERROR_WRITE_FAULT : systemError(errno, {}, true));
        total += static_cast<DWORD>(n);
        if (written)
            *written = total;
    }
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
        fail(systemError(errno));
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
        fail(systemError(errno));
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
        return fail(systemError(errno, {}, true));
    return succeed();
}

DWORD GetFileSize(HANDLE file, DWORD* sizeHigh)
{
    const int descriptor = descriptorOf(file);
    struct stat info;
    if (descriptor < 0 || ::fstat(descriptor, &info) != 0)
    {
        fail(descriptor < 0 ? ERROR_INVALID_HANDLE : systemError(errno));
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
        return fail(systemError(errno, {}, true));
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
    return result == 0 ? succeed() : fail(systemError(error, {}, true));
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
        return fail(systemError(errno, file));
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
        return fail(systemError(errno, errno == ENOENT ? source : target));
    return succeed();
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
        const std::string file = wideToUtf8(name);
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
            fail(systemError(errno, file, true));
            return 0;
        }
    }
    fail(ERROR_FILE_EXISTS);
    return 0;
}
