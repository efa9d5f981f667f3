#include "vrml/GzipCompressor.h"

#include "host/win/DynamicLibrary.h"
#include "vrml/CZlibCompressor.h"

namespace
{
// Any object of this module: its address tells the system which file the module was loaded from.
const char kInThisModule = 0;
} // namespace

std::wstring compressorLibraryFolder()
{
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<const wchar_t*>(&kInThisModule), &module))
        return {};
    wchar_t path[4096];
    const DWORD length = GetModuleFileNameW(module, path, sizeof path / sizeof path[0]);
    if (length == 0 || length >= sizeof path / sizeof path[0])
        return {};
    const std::wstring file(path, length);
    const std::size_t slash = file.find_last_of(L'/');
    return slash == std::wstring::npos ? std::wstring() : file.substr(0, slash == 0 ? 1 : slash);
}

bool compressOpenFile(int fileDescriptor, const wchar_t* fileName, bool best, DWORD& errorCode)
{
    const CZlibCompressor compressor(compressorLibraryFolder());
    return compressor.compress(fileDescriptor, best, errorCode, fileName);
}
