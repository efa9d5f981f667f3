/*
 * Maps errno values to system error codes through one switch. Two results depend on more than
 * errno: ENOENT looks at the folder of the given path, and EIO at the direction of the transfer.
 */
#include "host/win/SystemError.h"

#include <cerrno>
#include <sys/stat.h>

namespace
{
// The folder that holds `path` exists (and is a folder).
bool folderExists(const std::string& path)
{
    // Cut at the last slash: "/a/b.txt" is checked as "/a", "/b.txt" as "/", and a bare "b.txt" as
    // the current folder.
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    struct stat info;
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
} // namespace

DWORD systemErrorFromErrno(int error, const std::string& path, bool writing)
{
    switch (error)
    {
    case ENOENT:
        // Without a path there is no folder to check, so the missing file is reported. The folder
        // is looked up now, after the failed call, so the answer reflects its present state.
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
