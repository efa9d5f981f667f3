#pragma once
#include <string>

#include "host/rx/AcadStatus.h"
#include "host/win/WinTypes.h"

// The module's application framework: turns the host's messages into virtual handlers and gives
// the rest of the module its folder and its instances. The one application object is created with
// the module's static data and becomes the current application (currentApp()).
class CStArxApp
{
  public:
    CStArxApp();
    virtual ~CStArxApp();
    CStArxApp(const CStArxApp&) = delete;
    CStArxApp& operator=(const CStArxApp&) = delete;

    // The module's file name (from its last "/" on, the "/" included) and its folder (the path cut
    // at its last "/"). The texts live in buffers of the object that each call overwrites, so the
    // caller copies them at once; null when the module's path cannot be read or has no "/". Paths
    // are never cut to a length.
    virtual const wchar_t* moduleFileName();
    virtual const wchar_t* moduleFolder();
    // The host's pointer that arrived with the last message.
    virtual void* appId() { return m_appId; }

    virtual AcRx::AppRetCode onInitApp() { return AcRx::kRetOK; }
    virtual AcRx::AppRetCode onUnloadApp() { return AcRx::kRetOK; }
    virtual AcRx::AppRetCode onLoadDwg() { return AcRx::kRetOK; }
    virtual AcRx::AppRetCode onUnloadDwg() { return AcRx::kRetOK; }
    virtual AcRx::AppRetCode onSave() { return AcRx::kRetOK; }
    virtual AcRx::AppRetCode onEnd() { return AcRx::kRetOK; }
    virtual AcRx::AppRetCode onQuit() { return AcRx::kRetOK; }
    virtual AcRx::AppRetCode onCfg() { return AcRx::kRetOK; }
    virtual AcRx::AppRetCode onInvkSubr() { return AcRx::kRetOK; }
    virtual AcRx::AppRetCode onDependency() { return AcRx::kRetOK; }
    virtual AcRx::AppRetCode onNoDependency() { return AcRx::kRetOK; }
    virtual AcRx::AppRetCode onOleUnloadApp() { return AcRx::kRetOK; }
    virtual AcRx::AppRetCode onPreQuit() { return AcRx::kRetOK; }
    virtual AcRx::AppRetCode onInitDialog(void*) { return AcRx::kRetOK; }
    virtual AcRx::AppRetCode onEndDialog(void*) { return AcRx::kRetOK; }
    virtual void registerClasses() {}
    virtual void unregisterClasses() {}
    virtual void registerCommands() {}
    virtual void unregisterCommands() {}
    virtual void initHookB() {}
    virtual void unloadHook() {}
    virtual void initHookA() {}

    // Stores `appId` and runs the handler of `message` (0 and codes above 15: nothing, kRetOK).
    AcRx::AppRetCode dispatchMessage(AcRx::AppMsgCode message, void* appId);

    HINSTANCE moduleInstance() const { return m_moduleInstance; }
    void setModuleInstance(HINSTANCE instance) { m_moduleInstance = instance; }
    HINSTANCE resourceInstance() const { return m_resourceInstance; }
    void setResourceInstance(HINSTANCE instance) { m_resourceInstance = instance; }

    // The application object; null before it is constructed and after it is destroyed.
    static CStArxApp* currentApp() { return m_pCurrentApp; }

  private:
    AcRx::AppRetCode initialise();
    AcRx::AppRetCode unload();

    static CStArxApp* m_pCurrentApp;
    HINSTANCE m_moduleInstance = nullptr;
    HINSTANCE m_resourceInstance = nullptr;
    void* m_appId = nullptr;
    std::wstring m_fileNameBuffer;
    std::wstring m_folderBuffer;
};
