#include "vrml/GzipCompressor.h"

#include "base/ModuleFile.h"
#include "vrml/CZlibCompressor.h"

namespace
{
// Any object of this module: its address tells the system which file the module was loaded from.
const char kInThisModule = 0;
} // namespace

std::wstring compressorLibraryFolder()
{
    const std::wstring file = moduleFileName(moduleInstanceOf(&kInThisModule));
    const std::size_t slash = file.find_last_of(L'/');
    return slash == std::wstring::npos ? std::wstring() : file.substr(0, slash == 0 ? 1 : slash);
}

bool compressOpenFile(HANDLE file, const wchar_t* fileName, bool best, DWORD& errorCode)
{
    const CZlibCompressor compressor(compressorLibraryFolder());
    return compressor.compress(file, best, errorCode, fileName);
}
