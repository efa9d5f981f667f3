/*
 * Fills the table of zlib entry points by name from an already loaded module, which must stay
 * loaded while the pointers are in use.
 */
#include "vrml/ZlibDeflate.h"

#include "host/win/DynamicLibrary.h"

namespace
{
template <typename Function> void lookUp(HMODULE library, const char* name, Function& function)
{
    // A missing export stores null, which isComplete later turns into a false result from load.
    function = reinterpret_cast<Function>(GetProcAddress(library, name));
}
} // namespace

bool ZlibDeflate::load(HMODULE library)
{
    // In zlib, deflateInit2 is a macro over this export, so callers must pass the version string
    // and stream size themselves.
    lookUp(library, "deflateInit2_", initRaw);
    lookUp(library, "deflateSetDictionary", setDictionary);
    lookUp(library, "deflate", compress);
    lookUp(library, "deflateReset", reset);
    lookUp(library, "deflateEnd", end);
    lookUp(library, "crc32", checksum);
    lookUp(library, "crc32_combine", combineChecksums);
    return isComplete();
}

bool ZlibDeflate::isComplete() const
{
    return initRaw != nullptr && setDictionary != nullptr && compress != nullptr &&
           reset != nullptr && end != nullptr && checksum != nullptr && combineChecksums != nullptr;
}
