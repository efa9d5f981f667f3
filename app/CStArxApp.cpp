/*
 * Receives each host message in dispatchMessage() and passes it to a virtual handler that the
 * derived application may override. Loading and unloading are fixed sequences around those
 * handlers, run by initialise() and unload(). The file name and folder queries both work on the
 * normalised module path, and so depend on the module instance set beforehand.
 */
#include "app/CStArxApp.h"

#include <clocale>

#include <filesystem>

#include "base/ModuleFile.h"
#include "host/ed/acrxLoadModule.h"
#include "host/rx/AcRxClass.h"
#include "host/rx/AcRxDynamicLinker.h"
#include "host/win/WidePath.h"

CStArxApp* CStArxApp::m_pCurrentApp = nullptr;

CStArxApp::CStArxApp()
{
    m_pCurrentApp = this;
}

CStArxApp::~CStArxApp()
{
    // Constructing a second object makes that one current, so an object clears the pointer only
    // while it still refers to itself.
    if (m_pCurrentApp == this)
        m_pCurrentApp = nullptr;
}

namespace
{
// The module's path without "." and ".." steps (a library found through a relative search path
// is known by that path).
std::wstring modulePath(HINSTANCE instance)
{
    const std::wstring path = ::moduleFileName(instance);
    // The path is normalised as text, without following symbolic links: "/a/./b/../c.so" becomes
    // "/a/c.so".
    return path.empty() ? path : pathWide(widePath(path).lexically_normal());
}
} // namespace

const wchar_t* CStArxApp::moduleFileName()
{
    const std::wstring path = modulePath(m_moduleInstance);
    const std::size_t slash = path.rfind(L'/');
    if (slash == std::wstring::npos)
        return nullptr;
    // For "/opt/m/x.so" the last slash is at index 6, which gives "/x.so" here and "/opt/m" in
    // moduleFolder().
    m_fileNameBuffer = path.substr(slash);
    return m_fileNameBuffer.c_str();
}

const wchar_t* CStArxApp::moduleFolder()
{
    const std::wstring path = modulePath(m_moduleInstance);
    const std::size_t slash = path.rfind(L'/');
    if (slash == std::wstring::npos)
        return nullptr;
    m_folderBuffer = path.substr(0, slash);
    return m_folderBuffer.c_str();
}

AcRx::AppRetCode CStArxApp::initialise()
{
    // Numbers with "." whatever the user's regional settings: the character types and texts
    // follow the user's locale, the numeric category stays the neutral one.
    std::setlocale(LC_ALL, "");
    // Must follow the LC_ALL call, which sets the numeric category too and would bring back a
    // decimal comma under some locales.
    std::setlocale(LC_NUMERIC, "C");
    acrxUnlockApplication(m_appId);
    acrxDynamicLinker->registerAppMDIAware(m_appId);
    // The classes must be registered before the hierarchy is built, since that step links the
    // registered classes to their parents.
    registerClasses();
    acrxBuildClassHierarchy();
    registerCommands();
    initHookA();
    initHookB();
    return onInitApp();
}

AcRx::AppRetCode CStArxApp::unload()
{
    // The hook and the commands go before the classes, and onUnloadApp() comes last, so an
    // override can still use its own services during the earlier steps.
    unloadHook();
    unregisterCommands();
    unregisterClasses();
    return onUnloadApp();
}

AcRx::AppRetCode CStArxApp::dispatchMessage(AcRx::AppMsgCode message, void* appId)
{
    // Stored before the switch because initialise() hands m_appId to the unlock and MDI calls.
    m_appId = appId;
    switch (message)
    {
    case AcRx::kInitAppMsg:
        return initialise();
    case AcRx::kUnloadAppMsg:
        return unload();
    case AcRx::kLoadDwgMsg:
        return onLoadDwg();
    case AcRx::kUnloadDwgMsg:
        return onUnloadDwg();
    case AcRx::kInvkSubrMsg:
        return onInvkSubr();
    case AcRx::kCfgMsg:
        return onCfg();
    case AcRx::kEndMsg:
        return onEnd();
    case AcRx::kQuitMsg:
        return onQuit();
    case AcRx::kSaveMsg:
        return onSave();
    case AcRx::kDependencyMsg:
        return onDependency();
    case AcRx::kNoDependencyMsg:
        return onNoDependency();
    case AcRx::kOleUnloadAppMsg:
        return onOleUnloadApp();
    case AcRx::kPreQuitMsg:
        return onPreQuit();
    case AcRx::kInitDialogMsg:
        return onInitDialog(appId);
    case AcRx::kEndDialogMsg:
        return onEndDialog(appId);
    default:
        return AcRx::kRetOK;
    }
}
