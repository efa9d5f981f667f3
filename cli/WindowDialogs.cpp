/*
 * Looks for the dialogs' library in two folders relative to the running program and makes current
 * the backend of the first one that supplies it. A candidate that exists but fails adds its reason
 * to one message, which is printed only when none works. The environment check stands apart and is
 * not repeated by the loader.
 */
#include "cli/WindowDialogs.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "host/ui/UiBackend.h"

namespace
{
using CreateBackend = UiBackend* (*)();
} // namespace

bool hasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (display && *display) || (wayland && *wayland);
}

bool useWindowDialogs()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path folder = program.parent_path();
    std::string reasons;
    for (const std::filesystem::path& candidate :
         {folder / ".." / "lib" / "LumoraUiQt.so",
          folder / ".." / LUMORA_INSTALL_LIBDIR / "LumoraUiQt.so"})
    {
        // With an error code the test does not throw; a candidate that cannot be examined is
        // passed over like an absent one.
        if (!std::filesystem::exists(candidate, error))
            continue;
        // Kept loaded to the end: the windows' toolkit lives in it.
        void* library = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library)
        {
            reasons += std::string("\n  ") + dlerror();
            continue;
        }
        const auto create =
            reinterpret_cast<CreateBackend>(dlsym(library, "lumoraCreateQtDialogBackend"));
        if (UiBackend* backend = create ? create() : nullptr)
        {
            AfxSetUiBackend(backend);
            return true;
        }
        reasons += "\n  " + candidate.string() + " has no dialog backend";
    }
    // Empty reasons mean that no candidate file was found, which selects the first wording.
    std::fprintf(stderr, "lumora shell: dialogs are shown as terminal forms: LumoraUiQt.so %s%s\n",
                 reasons.empty() ? "is not installed" : "cannot be loaded", reasons.c_str());
    return false;
}
