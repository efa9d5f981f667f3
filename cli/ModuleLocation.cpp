/*
 * Finds the module relative to the running program's own path, trying the build layout before the
 * installed one.
 */
#include "cli/ModuleLocation.h"

#include <filesystem>
#include <system_error>

#include "host/win/DynamicLibrary.h"
#include "host/win/WidePath.h"

std::wstring installedModulePath()
{
    wchar_t program[4096];
    if (GetModuleFileNameW(nullptr, program, 4096) == 0)
        return std::wstring();
    const std::filesystem::path folder = widePath(program).parent_path();
    for (const std::filesystem::path& candidate :
         {folder / ".." / "module" / "LumoraUi.so",
          folder / ".." / LUMORA_INSTALL_LIBDIR / "lumora" / "LumoraUi.so"})
    {
        // The error code overload keeps a missing candidate from throwing, so the search goes on
        // to the next.
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error))
            return pathWide(std::filesystem::weakly_canonical(candidate, error));
    }
    return std::wstring();
}
