#include "base/ModuleFile.h"

#include "host/win/DynamicLibrary.h"

HINSTANCE moduleInstanceOf(const void* address)
{
    HMODULE module = nullptr;
    // The module is this process's for as long as the address is; no use is counted.
    if (address == nullptr || !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                                      GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                                  static_cast<const wchar_t*>(address), &module))
        return nullptr;
    return module;
}

std::wstring moduleFileName(HINSTANCE module)
{
    // The system names the program for null; here null is no module.
    if (module == nullptr)
        return {};
    std::wstring path(MAX_PATH, L'\0');
    for (;;)
    {
        const auto size = static_cast<DWORD>(path.size());
        const DWORD length = GetModuleFileNameW(module, path.data(), size);
        if (length == 0)
            return {};
        if (length < size)
        {
            path.resize(length);
            return path;
        }
        // Cut to the buffer: ask again with room for more.
        path.resize(path.size() * 2);
    }
}
