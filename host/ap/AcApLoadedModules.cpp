#include "host/ap/AcApLoadedModules.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "host/ap/AcApDocManager.h"
#include "host/rx/AcRxDynamicLinker.h"
#include "host/win/DllMain.h"
#include "host/win/DynamicLibrary.h"
#include "host/win/WidePath.h"
#include "host/win/WideText.h"

namespace
{
using EntryPoint = AcRx::AppRetCode (*)(AcRx::AppMsgCode, void*);
using ApiVersionQuery = int (*)();

std::wstring absolutePath(const std::wstring& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(widePath(path), error);
    return error ? path : pathWide(absolute.lexically_normal());
}

std::string quotedPath(const std::wstring& path)
{
    return "\"" + wideToUtf8(path) + "\"";
}

// The load-time step of a library that has one; TRUE for a library without.
BOOL runDllMain(HMODULE library, DWORD reason)
{
    const auto dllMain = reinterpret_cast<DllMainFunction>(GetProcAddress(library, "DllMain"));
    return dllMain ? dllMain(library, reason, nullptr) : TRUE;
}

void closeLibrary(HMODULE library)
{
    runDllMain(library, DLL_PROCESS_DETACH);
    FreeLibrary(library);
}

// Why the file at `path` cannot be opened as a library.
std::string openFailure(const std::wstring& path)
{
    std::error_code error;
    if (!std::filesystem::exists(widePath(path), error))
        return "Unable to load " + quotedPath(path) + ": no such file";
    return "Unable to load " + quotedPath(path) + ": the file is no loadable module";
}
} // namespace

AcApLoadedModules& AcApLoadedModules::instance()
{
    static AcApLoadedModules modules;
    return modules;
}

AcApLoadedModules::Module* AcApLoadedModules::find(const std::wstring& path) const
{
    const std::wstring absolute = absolutePath(path);
    for (Module* module : m_modules)
        if (module->path == absolute)
            return module;
    // A bare file name names the one module of that name.
    if (path.find(L'/') != std::wstring::npos)
        return nullptr;
    Module* found = nullptr;
    for (Module* module : m_modules)
        if (pathWide(widePath(module->path).filename()) == path)
        {
            if (found != nullptr)
                return nullptr;
            found = module;
        }
    return found;
}

AcApLoadedModules::Module* AcApLoadedModules::fromAppId(const void* appId) const
{
    for (Module* module : m_modules)
        if (module == appId)
            return module;
    return nullptr;
}

const AcApLoadedModules::Refusal* AcApLoadedModules::findRefusal(const std::wstring& path) const
{
    const std::wstring absolute = absolutePath(path);
    for (const Refusal& refusal : m_refusals)
        if (refusal.path == absolute)
            return &refusal;
    return nullptr;
}

bool AcApLoadedModules::load(const std::wstring& path, std::string& error, bool* repeated)
{
    if (repeated != nullptr)
        *repeated = false;
    if (path.empty())
    {
        error = "Unable to load a module without a file name";
        return false;
    }
    if (find(path) != nullptr)
        return true;
    if (const Refusal* refusal = findRefusal(path))
    {
        error = refusal->error;
        if (repeated != nullptr)
            *repeated = true;
        return false;
    }
    // The outermost load forgets the refusals when it ends, however it ends.
    struct LoadScope
    {
        AcApLoadedModules& modules;
        explicit LoadScope(AcApLoadedModules& m) : modules(m) { ++modules.m_loadDepth; }
        ~LoadScope()
        {
            if (--modules.m_loadDepth == 0)
                modules.m_refusals.clear();
        }
        LoadScope(const LoadScope&) = delete;
        LoadScope& operator=(const LoadScope&) = delete;
    } scope(*this);
    const bool loaded = loadAnew(path, error);
    if (!loaded)
        m_refusals.push_back({absolutePath(path), error});
    return loaded;
}

bool AcApLoadedModules::loadAnew(const std::wstring& path, std::string& error)
{
    auto module = std::make_unique<Module>();
    module->path = absolutePath(path);
    module->library = LoadLibraryW(module->path.c_str());
    if (module->library == nullptr)
    {
        error = openFailure(module->path);
        return false;
    }
    if (runDllMain(module->library, DLL_PROCESS_ATTACH) == FALSE)
    {
        FreeLibrary(module->library);
        error = "Unable to load " + quotedPath(module->path) + ": the module refused to load";
        return false;
    }
    if (!initialise(*module, error))
    {
        closeLibrary(module->library);
        return false;
    }
    module.release(); // the table owns it now
    return true;
}

bool AcApLoadedModules::initialise(Module& module, std::string& error)
{
    const auto apiVersion =
        reinterpret_cast<ApiVersionQuery>(GetProcAddress(module.library, "acrxGetApiVersion"));
    module.entryPoint =
        reinterpret_cast<EntryPoint>(GetProcAddress(module.library, "acrxEntryPoint"));
    if (module.entryPoint == nullptr || apiVersion == nullptr)
    {
        error = "Unable to load " + quotedPath(module.path) + ": it has no " +
                (module.entryPoint == nullptr ? "acrxEntryPoint" : "acrxGetApiVersion");
        return false;
    }
    if (const int version = apiVersion(); version != kAcrxApiVersion)
    {
        char text[64];
        std::snprintf(text, sizeof text, "0x%X instead of 0x%X", static_cast<unsigned>(version),
                      static_cast<unsigned>(kAcrxApiVersion));
        error = "Unable to load " + quotedPath(module.path) +
                ": it was built for another interface version (" + text + ")";
        return false;
    }
    // Listed once initialised: modules it loads meanwhile come before it, so that they are
    // unloaded after it.
    if (send(module, AcRx::kInitAppMsg) != AcRx::kRetOK)
    {
        // What it registered before failing goes with it.
        send(module, AcRx::kUnloadAppMsg);
        acrxDynamicLinker->forgetApplication(&module);
        error = "Unable to load " + quotedPath(module.path) + ": its initialisation failed";
        return false;
    }
    m_modules.push_back(&module);
    for (AcApDocument* document : acDocManager->documents())
    {
        AcApDocManager::CurrentDocumentScope scope(document);
        send(module, AcRx::kLoadDwgMsg);
    }
    return true;
}

bool AcApLoadedModules::unload(const std::wstring& path, std::string& error)
{
    Module* module = find(path);
    if (module == nullptr)
    {
        error = "Unable to unload " + quotedPath(path) + ": it is not loaded";
        return false;
    }
    if (acrxApplicationIsLocked(module))
    {
        error = "Unable to unload " + quotedPath(module->path) + ": the application is locked";
        return false;
    }
    for (AcApDocument* document : acDocManager->documents())
    {
        AcApDocManager::CurrentDocumentScope scope(document);
        send(*module, AcRx::kUnloadDwgMsg);
    }
    send(*module, AcRx::kUnloadAppMsg);
    m_modules.erase(std::find(m_modules.begin(), m_modules.end(), module));
    acrxDynamicLinker->forgetApplication(module);
    closeLibrary(module->library);
    delete module;
    return true;
}

void AcApLoadedModules::unloadAll()
{
    while (!m_modules.empty())
    {
        acrxUnlockApplication(m_modules.back());
        std::string ignored;
        unload(m_modules.back()->path, ignored);
    }
}

AcRx::AppRetCode AcApLoadedModules::send(Module& module, AcRx::AppMsgCode message)
{
    Module* previous = m_current;
    m_current = &module;
    const AcRx::AppRetCode result = module.entryPoint(message, &module);
    m_current = previous;
    return result;
}

void AcApLoadedModules::sendToAll(AcRx::AppMsgCode message)
{
    const std::vector<Module*> modules = m_modules;
    for (Module* module : modules)
        send(*module, message);
}
