#include "cli/GuiCommand.h"

#include "cli/ModuleLocation.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace
{
using GuiMain = int (*)(int, char**, const wchar_t*);

// The library is loaded only for this command, so that exports never load Qt, OpenGL or Coin.
// In the build tree it lies in lib/ beside bin/; installed, in the library folder.
std::vector<std::filesystem::path> libraryCandidates()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path folder = program.parent_path();
    return {folder / ".." / "lib" / "LumoraGui.so",
            folder / ".." / LUMORA_INSTALL_LIBDIR / "LumoraGui.so"};
}
} // namespace

int runGuiCommand(int argc, char** argv)
{
    void* library = nullptr;
    std::string reasons;
    for (const std::filesystem::path& candidate : libraryCandidates())
    {
        std::error_code error;
        if (!std::filesystem::exists(candidate, error))
            continue;
        library = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library != nullptr)
            break;
        reasons += std::string("\n  ") + dlerror();
    }
    if (library == nullptr)
    {
        std::fprintf(stderr, "lumora gui: the window's library LumoraGui.so cannot be loaded%s\n",
                     reasons.empty() ? " (it is not installed)" : reasons.c_str());
        return 1;
    }
    const auto guiMain = reinterpret_cast<GuiMain>(dlsym(library, "lumoraGuiMain"));
    if (guiMain == nullptr)
    {
        std::fprintf(stderr, "lumora gui: LumoraGui.so has no entry point lumoraGuiMain\n");
        return 1;
    }
    // The library stays loaded to the end: Qt's exit handlers live in it.
    const std::wstring module = installedModulePath();
    return guiMain(argc, argv, module.c_str());
}
