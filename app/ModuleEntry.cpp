// The module's entry points: the load-time step, the host's entry point and its version query.
#include <string>

#include "app/CLumoraUiApp.h"
#include "base/ModuleFile.h"
#include "base/ModuleResources.h"
#include "host/win/DllMain.h"
#include "host/win/DynamicLibrary.h"
#include "prefs/LumoraPreferences.h"

namespace
{
CLumoraUiApp g_app;

// Returning FALSE makes the host refuse the module, so the resource library is stored and shared
// only after it has loaded.
BOOL attach(HINSTANCE instance)
{
    g_app.setModuleInstance(instance);
    const wchar_t* folder = g_app.moduleFolder();
    if (folder == nullptr)
        return FALSE;
    const std::wstring resources = std::wstring(folder) + L"/LumoraUiRes.so";
    const HMODULE library = LoadLibraryW(resources.c_str());
    if (library == nullptr)
        return FALSE;
    g_app.setResourceInstance(library);
    setLumoraResourceInstance(library);
    LumoraPreferences::startModuleLoad();
    return TRUE;
}

void detach()
{
    // attach stores this handle only after a successful load, so null means there is nothing to
    // release.
    if (g_app.resourceInstance() == nullptr)
        return;
    // The shared handle is cleared before the library is freed, so no string lookup can reach
    // resources that are already unmapped.
    setLumoraResourceInstance(nullptr);
    FreeLibrary(g_app.resourceInstance());
    g_app.setResourceInstance(nullptr);
}
} // namespace

CLumoraUiApp& theLumoraApp()
{
    return g_app;
}

extern "C" BOOL DllMain(HINSTANCE instance, DWORD reason, void*)
{
    // Only attaching can fail; for detach and the other reasons the result is TRUE.
    if (reason == DLL_PROCESS_ATTACH)
        return attach(instance);
    if (reason == DLL_PROCESS_DETACH)
        detach();
    return TRUE;
}

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId)
{
    return g_app.dispatchMessage(message, appId);
}

extern "C" int acrxGetApiVersion()
{
    return 0x110000;
}
