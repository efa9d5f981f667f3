/*
 * Puts a small built-in GIF into a subfolder beside a scene file and reports the result in the
 * returned record. The folder is settled first, then come an exclusive create, the write and the
 * close; failures leave through one helper that fills in outcome and error code. The file is
 * deleted again only when this call has created it.
 */
#include "vrml/StairTexture.h"

#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "host/win/File.h"
#include "host/win/WidePath.h"

namespace
{
// A GIF89a of one white pixel: a two-colour table (white, black), an image of 1 x 1 and its LZW
// data (clear code, index 0, end code).
constexpr unsigned char kWhiteGif[] = {'G',  'I',  'F',  '8',  '9',  'a',  0x01, 0x00, 0x01,
                                       0x00, 0x80, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00,
                                       0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01,
                                       0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

// Keeps the trailing slash, so a name can be appended directly: "out/a.wrl" gives "out/". A bare
// "a.wrl" gives an empty text, which leaves the result relative to the current folder.
std::wstring folderOf(const std::wstring& file)
{
    const std::size_t slash = file.find_last_of(L'/');
    return slash == std::wstring::npos ? std::wstring() : file.substr(0, slash + 1);
}

StairTexture failed(StairTexture texture, DWORD code)
{
    texture.outcome = StairTexture::kFailed;
    texture.errorCode = code;
    return texture;
}
} // namespace

StairTexture StairTexture::placeBeside(const std::wstring& sceneFile)
{
    StairTexture texture;
    const std::wstring relative(kRelativePath);
    texture.path = folderOf(sceneFile) + relative;
    const std::wstring folder = folderOf(texture.path);
    std::error_code error;
    if (!std::filesystem::is_directory(widePath(folder), error))
    {
        // Makes one level only: a missing scene folder is an error here, not something to create.
        // On success the call also clears any error the test above left.
        std::filesystem::create_directory(widePath(folder), error);
        const int code = error.value();
        if (error)
            return failed(texture, code == EACCES || code == EPERM || code == EROFS
                                       ? static_cast<DWORD>(ERROR_ACCESS_DENIED)
                                       : static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    }
    // Created exclusively: whatever is there already stays, a link too.
    HANDLE file = CreateFileW(texture.path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
    {
        const DWORD code = GetLastError();
        if (code == static_cast<DWORD>(ERROR_FILE_EXISTS))
        {
            texture.outcome = kPresent;
            return texture;
        }
        return failed(texture, code);
    }
    DWORD written = 0;
    const bool whole = WriteFile(file, kWhiteGif, sizeof kWhiteGif, &written, nullptr) &&
                       written == sizeof kWhiteGif;
    // Read before CloseHandle, which may replace the last error. A short write can leave no code
    // at all; ERROR_WRITE_FAULT stands in for it below.
    const DWORD writeCode = whole ? ERROR_SUCCESS : GetLastError();
    const bool closed = CloseHandle(file);
    if (!whole || !closed)
    {
        const DWORD code = !whole ? writeCode : GetLastError();
        DeleteFileW(texture.path.c_str());
        return failed(texture,
                      code == ERROR_SUCCESS ? static_cast<DWORD>(ERROR_WRITE_FAULT) : code);
    }
    texture.outcome = kWritten;
    return texture;
}
