/*
 * Ties each command name to a small function that runs its body through runCommandBody, and adds
 * or removes the whole table as one group.
 */
#include "app/LumoraCommands.h"

#include "app/AcAutoTransaction.h"
#include "app/CommandBodies.h"
#include "host/ed/AcEdCommandStack.h"

namespace
{
void exportCommand()
{
    runCommandBody(exportBody);
}
void optionsCommand()
{
    runCommandBody(optionsBody);
}
void aboutCommand()
{
    runCommandBody(aboutBody);
}
void helpCommand()
{
    runCommandBody(helpBody);
}
void materialCommand()
{
    runCommandBody(materialBody);
}

struct CommandEntry
{
    const wchar_t* name;
    AcRxFunctionPtr function;
};

const CommandEntry kCommands[] = {
    {L"lumora", exportCommand}, {L"vrmloptions", optionsCommand}, {L"vrmlabout", aboutCommand},
    {L"vrmlhelp", helpCommand}, {L"vrmlprops", materialCommand},
};
} // namespace

void registerLumoraCommands()
{
    // The same text serves as the global and the local name, so a command is typed alike in a
    // translated host.
    for (const CommandEntry& command : kCommands)
        acedRegCmds->addCommand(kLumoraCommandGroup, command.name, command.name, ACRX_CMD_MODAL,
                                command.function, nullptr, -1, nullptr, nullptr);
}

void unregisterLumoraCommands()
{
    // Goes by group name, so a new table row needs no change here.
    acedRegCmds->removeGroup(kLumoraCommandGroup);
}
