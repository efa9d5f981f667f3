/*
 * Turns the version block of a loaded module's file into texts. The module handle leads to a file
 * path, the path to the raw block, and the block to the two versions and, on request, one string
 * entry. Each step that fails leaves its text as it was, and version texts still empty at the end
 * get the fallbacks. Publishing runs the same path for this module itself and passes the result to
 * the scene writer.
 */
#include "app/ModuleVersionInfo.h"

#include <cwchar>
#include <string>
#include <vector>

#include "base/ModuleFile.h"
#include "host/win/VersionInfo.h"
#include "vrml/SceneVersion.h"

namespace
{
// Any object of this module: its address tells the system which file the module was loaded from.
const char kInThisModule = 0;

std::wstring versionText(DWORD mostSignificant, DWORD leastSignificant)
{
    // Each 32-bit half holds two 16-bit parts, the higher first: 0x00050000 and 0x0000ED9F give
    // 5.0.0.60831.
    return std::to_wstring(mostSignificant >> 16) + L'.' +
           std::to_wstring(mostSignificant & 0xFFFF) + L'.' +
           std::to_wstring(leastSignificant >> 16) + L'.' +
           std::to_wstring(leastSignificant & 0xFFFF);
}

void readFixedPart(ModuleVersionInfo& info, const void* block)
{
    void* part = nullptr;
    UINT length = 0;
    // A part shorter than the structure is rejected before the cast, so no field is read beyond
    // its end.
    if (!VerQueryValueW(block, L"\\", &part, &length) || part == nullptr ||
        length < sizeof(VS_FIXEDFILEINFO))
        return;
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(part);
    info.productVersion = versionText(fixed->dwProductVersionMS, fixed->dwProductVersionLS);
    info.fileVersion = versionText(fixed->dwFileVersionMS, fixed->dwFileVersionLS);
}

void readStringValue(ModuleVersionInfo& info, const void* block, const wchar_t* language,
                     const wchar_t* key)
{
    const std::wstring subBlock = std::wstring(L"\\StringFileInfo\\") +
                                  (language ? language : L"") + L"\\" + (key ? key : L"");
    void* text = nullptr;
    UINT length = 0;
    // The copy stops at the first terminator or at the reported length, whichever comes first, so
    // a terminator counted in the length does not end up in the text.
    if (VerQueryValueW(block, subBlock.c_str(), &text, &length) && text != nullptr)
        info.value.assign(static_cast<const wchar_t*>(text),
                          wcsnlen(static_cast<const wchar_t*>(text), length));
}
} // namespace

void readModuleVersion(ModuleVersionInfo& info, HINSTANCE module, const wchar_t* language,
                       const wchar_t* key)
{
    if (module == nullptr)
        return;
    const std::wstring path = moduleFileName(module);
    DWORD handle = 0;
    const DWORD size = path.empty() ? 0 : GetFileVersionInfoSizeW(path.c_str(), &handle);
    if (size > 0)
    {
        std::vector<unsigned char> block(size);
        if (GetFileVersionInfoW(path.c_str(), handle, size, block.data()))
        {
            readFixedPart(info, block.data());
            if (language != nullptr || key != nullptr)
                readStringValue(info, block.data(), language, key);
        }
    }
    if (info.productVersion.empty())
        info.productVersion = kFallbackProductVersion;
    if (info.fileVersion.empty())
        info.fileVersion = kFallbackFileVersion;
}

void publishModuleVersion()
{
    ModuleVersionInfo info;
    readModuleVersion(info, moduleInstanceOf(&kInThisModule), nullptr, nullptr);
    setSceneVersion({.productVersion = info.productVersion, .fileVersion = info.fileVersion});
}
