#include "app/ModuleFile.h"

#include <dlfcn.h>

#include "host/win/WideText.h"

HINSTANCE moduleInstanceOf(const void* address)
{
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fbase == nullptr)
        return nullptr;
    return static_cast<HINSTANCE>(info.dli_fbase);
}

std::wstring moduleFileName(HINSTANCE module)
{
    Dl_info info{};
    // Only a module's load address names it: an address inside a module is not an instance.
    if (module == nullptr || dladdr(module, &info) == 0 ||
        info.dli_fbase != static_cast<void*>(module) || info.dli_fname == nullptr)
        return {};
    return utf8ToWide(info.dli_fname);
}
