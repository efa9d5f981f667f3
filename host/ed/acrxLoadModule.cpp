/*
 * Hands load and unload requests by name to the single AcApLoadedModules instance and passes its
 * result back, printing its error text on failure if asked.
 */
#include "host/ed/acrxLoadModule.h"

#include <string>

#include "host/ap/AcApLoadedModules.h"
#include "host/ed/acutPrintf.h"

namespace
{
bool report(bool done, bool printit, const std::string& error)
{
    // The error is narrow text in a wide format, hence %hs.
    if (!done && printit)
        acutPrintf(L"\n%hs.", error.c_str());
    return done;
}
} // namespace

bool acrxLoadModule(const wchar_t* moduleName, bool printit, bool /*asCmd*/)
{
    std::string error;
    bool repeated = false;
    // A null name goes on as an empty one, so load never receives null.
    const bool loaded =
        AcApLoadedModules::instance().load(moduleName ? moduleName : L"", error, &repeated);
    // A refusal said already during this load is not said again.
    return report(loaded, printit && !repeated, error);
}

bool acrxUnloadModule(const wchar_t* moduleName, bool printit, bool /*asCmd*/)
{
    std::string error;
    const bool unloaded =
        AcApLoadedModules::instance().unload(moduleName ? moduleName : L"", error);
    return report(unloaded, printit, error);
}
