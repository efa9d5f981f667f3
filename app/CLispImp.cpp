/*
 * Uses one table in both directions: defining gives the host each entry's index as its function
 * code, and invoking takes a code back from the host and uses it as the index of the handler to
 * call.
 */
#include "app/CLispImp.h"

#include "app/MenuLoader.h"
#include "host/db/AdsCodes.h"
#include "host/ed/acedDefun.h"

namespace
{
// An entry put before another shifts the code of the later one.
const CLispImp::Entry kFunctions[] = {
    {.name = L"C:vrml_init", .handler = loadLumoraMenu, .registerDirectly = false},
};
constexpr int kFunctionCount = sizeof kFunctions / sizeof kFunctions[0];
} // namespace

const CLispImp::Entry* CLispImp::table(int& count)
{
    count = kFunctionCount;
    return kFunctions;
}

bool CLispImp::defineFunctions()
{
    for (int code = 0; code < kFunctionCount; ++code)
    {
        if (acedDefun(kFunctions[code].name, static_cast<short>(code)) != RTNORM)
            return false;
        if (kFunctions[code].registerDirectly &&
            acedRegFunc(kFunctions[code].handler, static_cast<short>(code)) != RTNORM)
            return false;
    }
    return true;
}

bool CLispImp::undefineFunctions()
{
    acedUndef(kFunctions[0].name, 0);
    return true;
}

bool CLispImp::invokeFunction()
{
    const int code = acedGetFunCode();
    // The code is checked before it indexes the table; with one entry only 0 passes.
    if (code < 0 || code >= kFunctionCount)
    {
        acdbFail(L"Received nonexistent function code.");
        return false;
    }
    return kFunctions[code].handler() == RSRSLT;
}
