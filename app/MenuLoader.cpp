/*
 * Loads the module's menu through a host command, keeping that command silent by way of two system
 * variables that are saved before it and written back after it.
 */
#include "app/MenuLoader.h"

#include <string>

#include "app/CStArxApp.h"
#include "host/db/AdsCodes.h"
#include "host/ed/AcEdMenuGroups.h"
#include "host/ed/acedCommand.h"
#include "host/ed/acedGetVar.h"

namespace
{
short shortVariable(const wchar_t* name)
{
    resbuf value{};
    // A variable that cannot be read, or is not a short, counts as 1, and loadLumoraMenu then
    // writes that 1 back.
    return acedGetVar(name, &value) == RTNORM && value.restype == RTSHORT ? value.resval.rint : 1;
}

void setShortVariable(const wchar_t* name, short number)
{
    resbuf value{};
    value.restype = RTSHORT;
    value.resval.rint = number;
    acedSetVar(name, &value);
}
} // namespace

int loadLumoraMenu()
{
    if (acedIsMenuGroupLoaded(L"LUMORA"))
        return RSRSLT;
    const short cmdecho = shortVariable(L"cmdecho");
    const short cmddia = shortVariable(L"cmddia");
    setShortVariable(L"cmdecho", 0);
    setShortVariable(L"cmddia", 0);
    const wchar_t* folder = CStArxApp::currentApp()->moduleFolder();
    const std::wstring path = std::wstring(folder ? folder : L"") + L"/Lumora.cui";
    // The closing 0 ends the argument list.
    acedCommand(RTSTR, L"_.menuload", RTSTR, path.c_str(), 0);
    setShortVariable(L"cmdecho", cmdecho);
    setShortVariable(L"cmddia", cmddia);
    return RSRSLT;
}
