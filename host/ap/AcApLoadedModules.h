#pragma once
#include <string>
#include <vector>

#include "host/rx/AcadStatus.h"
#include "host/win/WinTypes.h"

// Host-internal: the application modules loaded into this host, in load order.
//
// A module is a shared library loaded by path with its symbols kept to itself. Loading runs its
// load-time step (the exported `DllMain` with DLL_PROCESS_ATTACH, when it has one; FALSE refuses
// the load), checks the interface version it reports (`acrxGetApiVersion`, which must give
// kAcrxApiVersion), finds its entry point (`acrxEntryPoint`), sends it kInitAppMsg and then
// kLoadDwgMsg for every open drawing. A module whose initialisation fails is sent kUnloadAppMsg,
// so that it takes back what it registered, and is closed again. Unloading sends kUnloadDwgMsg for
// every open drawing, then kUnloadAppMsg, runs the detach step and closes the library.
//
// Every refusal is described in `error` (one line, naming the file); the table is unchanged then.
class AcApLoadedModules
{
  public:
    static constexpr int kAcrxApiVersion = 0x110000;

    struct Module
    {
        std::wstring path; // absolute
        HMODULE library = nullptr;
        AcRx::AppRetCode (*entryPoint)(AcRx::AppMsgCode, void*) = nullptr;
    };

    static AcApLoadedModules& instance();

    // Loads the module at `path`; true also when it was loaded already (nothing is sent again).
    // A load that fails while another module starts or is taken back (a module asking for its
    // sibling library) is remembered until that outer load ends: a request for the same path
    // meanwhile fails at once with the same error and `repeated` set, so that the reason is said
    // once. A load after that tries the file again.
    bool load(const std::wstring& path, std::string& error, bool* repeated = nullptr);
    // Unloads the module loaded from `path` (the file name alone is enough when it names one
    // loaded module). Refused for a module that is not loaded or has not unlocked itself.
    bool unload(const std::wstring& path, std::string& error);
    // Unloads every module, the last loaded first, whether unlocked or not (the host ends).
    void unloadAll();

    // Sends `message` to one module, with that module as the current application meanwhile.
    AcRx::AppRetCode send(Module& module, AcRx::AppMsgCode message);
    // Sends `message` to every module in load order.
    void sendToAll(AcRx::AppMsgCode message);

    const std::vector<Module*>& modules() const { return m_modules; }
    // The module of that application id (the pointer sent with every message), or null.
    Module* fromAppId(const void* appId) const;
    // The module being sent a message now, or null.
    Module* current() const { return m_current; }

  private:
    struct Refusal
    {
        std::wstring path; // absolute
        std::string error;
    };

    Module* find(const std::wstring& path) const;
    const Refusal* findRefusal(const std::wstring& path) const;
    bool loadAnew(const std::wstring& path, std::string& error);
    bool initialise(Module& module, std::string& error);

    std::vector<Module*> m_modules;
    Module* m_current = nullptr;
    // Loads under way (a module's initialisation may load others) and what they refused so far.
    int m_loadDepth = 0;
    std::vector<Refusal> m_refusals;
};
