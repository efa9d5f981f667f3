#include "gui/GuiHost.h"

#include "host/ap/AcApDocManager.h"
#include "host/ap/AcApLoadedModules.h"
#include "host/cmd/HostCommands.h"
#include "host/ed/AcEdCommandLine.h"
#include "host/ed/AcEdConsole.h"

#include <QStringList>
#include <string>

namespace
{
// The lines the host printed, each once, without the full stop that ends a host message.
QStringList distinctLines(const std::string& printed)
{
    QStringList lines;
    for (QString line : QString::fromStdString(printed).split('\n', Qt::SkipEmptyParts))
    {
        line = line.trimmed();
        if (line.endsWith('.'))
            line.chop(1);
        if (!line.isEmpty() && !lines.contains(line))
            lines.append(line);
    }
    return lines;
}
} // namespace

GuiHost::GuiHost(const QString& modulePath)
{
    registerHostCommands();
    if (modulePath.isEmpty())
        m_moduleError = "the module LumoraUi.so is not installed beside the program";
    else
        loadModule(modulePath);
    m_moduleLoaded = m_moduleError.isEmpty();
    m_pCurrent = this;
}

void GuiHost::loadModule(const QString& modulePath)
{
    // What the host prints while the module starts belongs to the window, which is not there yet.
    // When the module cannot start, the host's reasons become the reason of the failure.
    std::string printed;
    AcEdConsole& console = AcEdConsole::instance();
    console.setTextSink([&printed](std::string_view text) { printed += text; });
    std::string error;
    const bool loaded = AcApLoadedModules::instance().load(modulePath.toStdWString(), error);
    console.setTextSink(nullptr);
    if (loaded)
    {
        console.print(printed);
        return;
    }
    m_moduleError = QString::fromStdString(error);
    if (const QStringList reasons = distinctLines(printed); !reasons.isEmpty())
        m_moduleError += " (" + reasons.join("; ") + ")";
}

GuiHost::~GuiHost()
{
    m_pCurrent = nullptr;
    AcEdCommandLine::instance().setInput(nullptr);
    AcApLoadedModules::instance().unloadAll();
    for (AcApDocument* document : acDocManager->documents())
        acDocManager->closeDocument(document);
}
