/*
 * Brings the module up for a command that needs it and tears the session down again when the
 * object goes out of scope.
 */
#include "cli/LoadedModule.h"

#include "cli/ModuleLocation.h"
#include "host/ap/AcApDocManager.h"
#include "host/ap/AcApLoadedModules.h"
#include "host/cmd/HostCommands.h"

bool LoadedModule::load(std::string& error)
{
    registerHostCommands();
    const std::wstring path = installedModulePath();
    if (path.empty())
    {
        error = "the module LumoraUi.so is not installed beside the program";
        return false;
    }
    m_loaded = AcApLoadedModules::instance().load(path, error);
    return m_loaded;
}

LoadedModule::~LoadedModule()
{
    // Runs even when load failed or was never called; unloading below needs a successful load.
    for (AcApDocument* document : acDocManager->documents())
        acDocManager->closeDocument(document);
    if (m_loaded)
        AcApLoadedModules::instance().unloadAll();
}
