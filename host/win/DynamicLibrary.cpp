#include "host/win/DynamicLibrary.h"

#include <cwchar>
#include <dlfcn.h>
#include <link.h>
#include <string>
#include <unistd.h>

#include "host/win/WidePath.h"
#include "host/win/WideText.h"

namespace
{
// The loaded module containing `address`: its load address and its link map entry.
struct LoadedModule
{
    void* base = nullptr;
    link_map* map = nullptr;
};

LoadedModule moduleAt(const void* address)
{
    LoadedModule module;
    Dl_info info{};
    if (address != nullptr &&
        ::dladdr1(address, &info, reinterpret_cast<void**>(&module.map), RTLD_DL_LINKMAP) != 0 &&
        module.map != nullptr)
        module.base = info.dli_fbase;
    return module;
}

// The system's own handle of a module given by its load address, counting one use; null when no
// module was loaded there. The program has no name of its own in the link map.
void* systemHandle(HMODULE module)
{
    const LoadedModule loaded = moduleAt(module);
    if (loaded.base == nullptr || loaded.base != static_cast<void*>(module))
        return nullptr;
    return ::dlopen(loaded.map->l_name[0] != '\0' ? loaded.map->l_name : nullptr,
                    RTLD_LAZY | RTLD_NOLOAD);
}

std::string programPath()
{
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    path.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return path;
}
} // namespace

HMODULE LoadLibraryW(const wchar_t* fileName)
{
    if (fileName == nullptr || *fileName == L'\0')
        return nullptr;
    // Local symbols: a library loaded for one task must not replace functions of the same name
    // that the host or another library already uses.
    void* handle = ::dlopen(widePathBytes(fileName).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return nullptr;
    link_map* map = nullptr;
    // The dynamic section lies inside the library, so it tells where the library was loaded.
    const LoadedModule loaded = ::dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr
                                    ? moduleAt(map->l_ld)
                                    : LoadedModule{};
    if (loaded.base == nullptr)
    {
        ::dlclose(handle);
        return nullptr;
    }
    // The use counted by dlopen stays until FreeLibrary.
    return static_cast<HMODULE>(loaded.base);
}

FARPROC GetProcAddress(HMODULE module, const char* procName)
{
    if (procName == nullptr)
        return nullptr;
    void* handle = systemHandle(module);
    if (handle == nullptr)
        return nullptr;
    void* address = ::dlsym(handle, procName);
    ::dlclose(handle);
    return reinterpret_cast<FARPROC>(address);
}

BOOL FreeLibrary(HMODULE module)
{
    void* handle = systemHandle(module);
    if (handle == nullptr)
        return FALSE;
    ::dlclose(handle);
    return ::dlclose(handle) == 0 ? TRUE : FALSE;
}

BOOL GetModuleHandleExW(DWORD flags, const wchar_t* moduleName, HMODULE* module)
{
    if (module == nullptr)
        return FALSE;
    *module = nullptr;
    if ((flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) == 0)
        return FALSE;
    const LoadedModule loaded = moduleAt(moduleName);
    if (loaded.base == nullptr)
        return FALSE;
    *module = static_cast<HMODULE>(loaded.base);
    if ((flags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT) == 0 &&
        systemHandle(*module) == nullptr)
    {
        *module = nullptr;
        return FALSE;
    }
    return TRUE;
}

DWORD GetModuleFileNameW(HMODULE module, wchar_t* fileName, DWORD size)
{
    if (fileName == nullptr || size == 0)
        return 0;
    std::string path;
    if (module == nullptr)
        path = programPath();
    else if (const LoadedModule loaded = moduleAt(module);
             loaded.base == static_cast<void*>(module) && loaded.base)
        path = loaded.map->l_name[0] != '\0' ? loaded.map->l_name : programPath();
    const std::wstring wide = utf8ToWide(path);
    const std::size_t length = wide.size() < size ? wide.size() : size - 1;
    std::wmemcpy(fileName, wide.c_str(), length);
    fileName[length] = L'\0';
    return wide.size() < size ? static_cast<DWORD>(length) : size;
}
