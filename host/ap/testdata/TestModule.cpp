// An application module for the loader's tests. Compile definitions choose its faults:
//   TEST_MODULE_REFUSE_ATTACH  its load-time step refuses
//   TEST_MODULE_API_VERSION    the interface version it reports
//   TEST_MODULE_NO_ENTRY       it has no entry point
//   TEST_MODULE_FAIL_INIT      its initialisation fails
// It writes what it is sent to the file named by TEST_MODULE_LOG ("attach", "init", "loadDwg",
// ...), and defines the LISP function "C:hello" in each drawing, which counts its calls in the log.
#include <cstdio>
#include <cstdlib>

#include "host/ap/acrxLoadModule.h"
#include "host/db/AdsCodes.h"
#include "host/ed/acedDefun.h"
#include "host/rx/AcRxDynamicLinker.h"
#include "host/rx/AcadStatus.h"
#include "host/win/DllMain.h"

#ifndef TEST_MODULE_API_VERSION
#define TEST_MODULE_API_VERSION 0x110000
#endif

namespace
{
void note(const char* what)
{
    const char* path = std::getenv("TEST_MODULE_LOG");
    if (path == nullptr)
        return;
    if (std::FILE* log = std::fopen(path, "a"))
    {
        std::fprintf(log, "%s %s\n", TEST_MODULE_NAME, what);
        std::fclose(log);
    }
}
} // namespace

extern "C" BOOL DllMain(HINSTANCE, DWORD reason, void*)
{
    note(reason == DLL_PROCESS_ATTACH ? "attach" : "detach");
#ifdef TEST_MODULE_REFUSE_ATTACH
    return reason == DLL_PROCESS_ATTACH ? FALSE : TRUE;
#else
    return TRUE;
#endif
}

extern "C" int acrxGetApiVersion()
{
    return TEST_MODULE_API_VERSION;
}

#ifndef TEST_MODULE_NO_ENTRY
extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId)
{
    switch (message)
    {
    case AcRx::kInitAppMsg:
        note("init");
        acrxUnlockApplication(appId);
#ifdef TEST_MODULE_FAIL_INIT
        return AcRx::kRetError;
#else
        return AcRx::kRetOK;
#endif
    case AcRx::kUnloadAppMsg:
        note("unload");
        return AcRx::kRetOK;
    case AcRx::kLoadDwgMsg:
        note("loadDwg");
        acedDefun(L"C:hello", 7);
        return AcRx::kRetOK;
    case AcRx::kUnloadDwgMsg:
        note("unloadDwg");
        acedUndef(L"C:hello", 7);
        return AcRx::kRetOK;
    case AcRx::kInvkSubrMsg:
        note(acedGetFunCode() == 7 ? "hello" : "invoke?");
        return AcRx::kRetOK;
    default:
        return AcRx::kRetOK;
    }
}
#endif
