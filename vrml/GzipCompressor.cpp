#include "vrml/GzipCompressor.h"

bool compressOpenFile(int, const wchar_t*, bool, DWORD& errorCode)
{
    // Not built yet: the file stays plain and the export reports the failure.
    constexpr DWORD kErrorNotSupported = 50;
    errorCode = kErrorNotSupported;
    return false;
}
