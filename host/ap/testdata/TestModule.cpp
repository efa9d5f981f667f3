// An application module for the loader's tests. Compile definitions choose its faults:
//   TEST_MODULE_REFUSE_ATTACH  its load-time step refuses
//   TEST_MODULE_API_VERSION    the interface version it reports
//   TEST_MODULE_NO_ENTRY       it has no entry point
//   TEST_MODULE_FAIL_INIT      its initialisation fails
//   TEST_MODULE_ASKS_SIBLING   its initialisation loads the module named by TEST_MODULE_SIBLING
//                              and fails when that fails; unloading asks for it again
// It writes what it is sent to the file named by TEST_MODULE_LOG ("attach", "init", "loadDwg",
// ...), and defines the LISP function "C:hello" in each drawing, which counts its calls in the log.
// "C:slowwork" and "C:slowblind" work for up to ten seconds without a prompt, for the tests of
// Ctrl-C: the first asks acedUsrBrk() and stops at a break, the second never asks.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "host/db/AdsCodes.h"
#include "host/ed/acedDefun.h"
#include "host/ed/acedUsrBrk.h"
#include "host/ed/acrxLoadModule.h"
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

#ifdef TEST_MODULE_ASKS_SIBLING
bool loadSibling()
{
    const char* sibling = std::getenv("TEST_MODULE_SIBLING");
    const std::string path = sibling ? sibling : "";
    return acrxLoadModule(std::wstring(path.begin(), path.end()).c_str(), true);
}
#endif

#ifndef TEST_MODULE_NO_ENTRY
enum FunctionCode
{
    kHello = 7,
    kSlowWork = 8,
    kSlowBlind = 9
};

// Ten seconds of work in small steps, or less when `listens` and a break is requested.
void slowWork(const char* name, bool listens)
{
    note((std::string(name) + " started").c_str());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end)
    {
        if (listens && acedUsrBrk())
        {
            note((std::string(name) + " stopped at a break").c_str());
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    note((std::string(name) + " done").c_str());
}

const char* invoke(int code)
{
    switch (code)
    {
    case kHello:
        return "hello";
    case kSlowWork:
        slowWork("slowwork", true);
        return "slowwork ended";
    case kSlowBlind:
        slowWork("slowblind", false);
        return "slowblind ended";
    default:
        return "invoke?";
    }
}
#endif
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
#if defined(TEST_MODULE_FAIL_INIT)
        return AcRx::kRetError;
#elif defined(TEST_MODULE_ASKS_SIBLING)
        return loadSibling() ? AcRx::kRetOK : AcRx::kRetError;
#else
        return AcRx::kRetOK;
#endif
    case AcRx::kUnloadAppMsg:
        note("unload");
#ifdef TEST_MODULE_ASKS_SIBLING
        loadSibling();
#endif
        return AcRx::kRetOK;
    case AcRx::kLoadDwgMsg:
        note("loadDwg");
        acedDefun(L"C:hello", kHello);
        acedDefun(L"C:slowwork", kSlowWork);
        acedDefun(L"C:slowblind", kSlowBlind);
        return AcRx::kRetOK;
    case AcRx::kUnloadDwgMsg:
        note("unloadDwg");
        acedUndef(L"C:hello", kHello);
        acedUndef(L"C:slowwork", kSlowWork);
        acedUndef(L"C:slowblind", kSlowBlind);
        return AcRx::kRetOK;
    case AcRx::kInvkSubrMsg:
        note(invoke(acedGetFunCode()));
        return AcRx::kRetOK;
    default:
        return AcRx::kRetOK;
    }
}
#endif
