#include "gui/GuiHost.h"

#include "host/ap/AcApDocManager.h"
#include "host/ap/AcApLoadedModules.h"
#include "host/cmd/HostCommands.h"
#include "host/ed/AcEdCommandLine.h"

GuiHost::GuiHost(const QString& modulePath)
{
    registerHostCommands();
    std::string error;
    if (modulePath.isEmpty())
        m_moduleError = "the module LumoraUi.so is not installed beside the program";
    else if (!AcApLoadedModules::instance().load(modulePath.toStdWString(), error))
        m_moduleError = QString::fromStdString(error);
    m_moduleLoaded = m_moduleError.isEmpty();
    m_pCurrent = this;
}

GuiHost::~GuiHost()
{
    m_pCurrent = nullptr;
    AcEdCommandLine::instance().setInput(nullptr);
    AcApLoadedModules::instance().unloadAll();
    for (AcApDocument* document : acDocManager->documents())
        acDocManager->closeDocument(document);
}
