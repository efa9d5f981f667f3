#include "vrml/SystemErrorCode.h"

#include "host/win/File.h"

DWORD fileCreationErrorCode(const std::wstring& folder)
{
    const DWORD code = GetLastError();
    if (code != static_cast<DWORD>(ERROR_PATH_NOT_FOUND))
        return code;
    // The module has always recorded a file whose folder is missing as a file that cannot be
    // found, and its callers know that code; the system says ERROR_PATH_NOT_FOUND for it, as it
    // does for a path through a file, which keeps that code.
    std::wstring path = folder;
    while (path.size() > 1 && path.back() == L'/')
        path.pop_back();
    return GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES
               ? static_cast<DWORD>(ERROR_FILE_NOT_FOUND)
               : code;
}
