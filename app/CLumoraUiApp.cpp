/*
 * Connects the host's load, unload, drawing and function-call messages to the module's classes,
 * commands, LISP functions, settings and help. The base class calls registerClasses() and
 * registerCommands() first and onInitApp() last, so onInitApp() can test what the registration
 * achieved. Each drawing then gets the LISP functions defined and a call to one of them queued,
 * which comes back through onInvkSubr().
 */
#include "app/CLumoraUiApp.h"

#include <string>

#include "app/LumoraCommands.h"
#include "app/ModuleVersionInfo.h"
#include "base/ModuleFile.h"
#include "base/ModuleResources.h"
#include "capture/CstStreamVrml.h"
#include "host/ed/acedDefun.h"
#include "host/ed/acrxLoadModule.h"
#include "host/rx/AcRxDictionary.h"
#include "host/win/DynamicLibrary.h"
#include "model/MaterialManager.h"
#include "prefs/LumoraPreferences.h"
#include "vrml/CstImpStreamVrml.h"
#include "vrml/DorvanStreamVrml.h"

namespace
{
std::wstring inModuleFolder(CStArxApp& app, const wchar_t* name)
{
    // The pointer refers to a buffer that the next moduleFolder() call overwrites, so the text is
    // copied at once.
    const wchar_t* folder = app.moduleFolder();
    return std::wstring(folder ? folder : L"") + L"/" + name;
}
} // namespace

AcRx::AppRetCode CLumoraUiApp::onInitApp()
{
    const CResourceScope resources;
    // registerClasses() returns nothing and skips the classes when Facetor.so does not load; this
    // test is where such a failure becomes kRetError.
    if (!acrxClassDictionary()->has(L"CstStreamVrml"))
        return AcRx::kRetError;
    createMaterialManager();
    LumoraPreferences::registerService();
    publishModuleVersion();
    return AcRx::kRetOK;
}

AcRx::AppRetCode CLumoraUiApp::onUnloadApp()
{
    // The reverse of onInitApp(): the service registered after the material table was made goes
    // before it.
    LumoraPreferences::unregisterService();
    destroyMaterialManager();
    return AcRx::kRetOK;
}

AcRx::AppRetCode CLumoraUiApp::onLoadDwg()
{
    lispFunctions.defineFunctions();
    // Queued after the definition, so that the name is known in this drawing when the expression
    // is evaluated.
    ads_queueexpr(L"(C:vrml_init)");
    return AcRx::kRetOK;
}

AcRx::AppRetCode CLumoraUiApp::onUnloadDwg()
{
    lispFunctions.undefineFunctions();
    return AcRx::kRetOK;
}

AcRx::AppRetCode CLumoraUiApp::onInvkSubr()
{
    lispFunctions.invokeFunction();
    return AcRx::kRetOK;
}

bool CLumoraUiApp::loadFacetorModule()
{
    return acrxLoadModule(inModuleFolder(*this, L"Facetor.so").c_str(), true, false);
}

void CLumoraUiApp::registerClasses()
{
    if (!loadFacetorModule())
        return;
    // DorvanStreamVrml derives from CstImpStreamVrml, so the base is initialised first;
    // unregisterClasses() runs in the opposite order.
    CstImpStreamVrml::rxInit();
    DorvanStreamVrml::rxInit();
    CstStreamVrml::rxInit();
}

void CLumoraUiApp::unregisterClasses()
{
    CstStreamVrml::rxUninit();
    DorvanStreamVrml::rxUninit();
    CstImpStreamVrml::rxUninit();
    // The same request as at initialisation: the sibling library stays loaded.
    loadFacetorModule();
}

void CLumoraUiApp::registerCommands()
{
    registerLumoraCommands();
}

void CLumoraUiApp::unregisterCommands()
{
    unregisterLumoraCommands();
}

namespace
{
// The section of the help page for a topic: the dialogs' help opens at their part of the page.
const wchar_t* helpSection(int topic)
{
    switch (topic)
    {
    case 1001:
        return L"material";
    case 1002:
        return L"options";
    default:
        return nullptr;
    }
}
} // namespace

int CLumoraUiApp::showHelp(int topic)
{
    if (m_htmlHelp == nullptr)
    {
        // The host's viewer lives in the host library, found through a function of it.
        ++m_helpViewerLoads;
        HMODULE host = nullptr;
        // The first flag makes the second argument an address inside the wanted library instead of
        // a name. The second leaves the library's reference count alone, so the handle needs no
        // release.
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<const wchar_t*>(&HtmlHelpW), &host);
        m_htmlHelp = reinterpret_cast<HtmlHelpFunction>(GetProcAddress(host, "HtmlHelpW"));
        // The pointer stays null after a failed search, so the next request searches and counts
        // again.
        if (m_htmlHelp == nullptr)
            return 0;
    }
    std::wstring page = inModuleFolder(*this, L"help/index.html");
    // Topic 1002 gives "help/index.html::#options" in the module's folder; topic 1000, which the
    // help command sends, has no section and leaves the page as it is.
    if (const wchar_t* section = helpSection(topic))
        page += std::wstring(L"::#") + section;
    return m_htmlHelp(nullptr, page.c_str(), HH_DISPLAY_TOPIC, 0) != nullptr ? 1 : 0;
}
