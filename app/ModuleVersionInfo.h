#pragma once
#include <string>

#include "host/win/WinTypes.h"

// The version texts of a module file. Created empty by the caller and filled by
// readModuleVersion; versions are four decimal parts joined by points, most significant first.
struct ModuleVersionInfo
{
    std::wstring value;          // an entry of the string section, filled only on request
    std::wstring fileVersion;    // e.g. "5.0.0.60831"
    std::wstring productVersion; // e.g. "5.0.0.0"
};

// The texts used for a module file without version information.
inline constexpr const wchar_t* kFallbackProductVersion = L"5.0.0.0";
inline constexpr const wchar_t* kFallbackFileVersion = L"5.0.0.60831";

// Fills `info` from the version information of the file `module` was loaded from. When
// `language` or `key` is given (a language block name such as "040904b0", and an entry name such
// as "CompanyName"), `value` becomes that entry of the string section, or stays empty without it.
// A version the file does not give becomes the fallback text above. Null `module` leaves `info`
// untouched.
void readModuleVersion(ModuleVersionInfo& info, HINSTANCE module, const wchar_t* language,
                       const wchar_t* key);

// Reads the version of the module's own file and hands its texts to the scene writer, whose every
// header names them (vrml/SceneVersion.h). Called once when the module starts.
void publishModuleVersion();
