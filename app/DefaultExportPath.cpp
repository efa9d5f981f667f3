/*
 * Builds the proposed export path from a folder, the drawing's stem and ".wrl", and splits the
 * folder off a chosen path again. The folder that exportFolderOf() yields is what the export
 * command stores in lastDir, and defaultExportPath() reads it back on the next export.
 */
#include "app/DefaultExportPath.h"

#include <filesystem>
#include <system_error>

#include "export/ModelName.h"
#include "host/db/AdsCodes.h"
#include "host/db/acutRb.h"
#include "host/ed/acedGetVar.h"
#include "host/win/WidePath.h"
#include "prefs/LumoraPreferences.h"

namespace
{
bool isExistingFolder(const std::wstring& folder)
{
    std::error_code error;
    // A folder that cannot be examined counts as missing instead of throwing.
    return !folder.empty() && std::filesystem::is_directory(widePath(folder), error);
}

std::wstring drawingFolder()
{
    resbuf value{};
    // The type is tested before rstring is read, because resval is a union. The string belongs to
    // the caller, so it is copied and then released.
    if (acedGetVar(L"dwgprefix", &value) != RTNORM || value.restype != RTSTR)
        return std::wstring();
    std::wstring folder = value.resval.rstring;
    acutDelString(value.resval.rstring);
    return folder;
}

bool endsWithSeparator(const std::wstring& folder)
{
    return !folder.empty() && (folder.back() == L'/' || folder.back() == L'\\');
}
} // namespace

std::wstring defaultExportPath()
{
    const std::wstring lastDir = LumoraPreferences::getInstance()->lastDir();
    std::wstring folder = isExistingFolder(lastDir) ? lastDir : drawingFolder();
    // Without any folder the name stays relative rather than landing in the root folder.
    if (!folder.empty() && !endsWithSeparator(folder))
        folder += L'/';
    return folder + currentDrawingStem() + L".wrl";
}

std::wstring exportFolderOf(const std::wstring& path)
{
    const std::size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}
