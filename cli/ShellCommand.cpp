/*
 * Runs a session of the host's command line, typed or scripted. runShellCommand parses the
 * arguments, and runShell chooses the input, sets up console, interrupts and dialogs, loads the
 * module, opens the drawings and leaves control to the command processor, whose result becomes the
 * exit status. The session's state sits in the host's shared objects, so guard objects undo it on
 * the early returns as well as at the normal end.
 */
#include "cli/ShellCommand.h"
#include "cli/WindowDialogs.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "cli/ModuleLocation.h"
#include "cli/ShellInterrupts.h"
#include "cli/TerminalInput.h"
#include "cli/UsageError.h"
#include "host/ap/AcApDocManager.h"
#include "host/ap/AcApLoadedModules.h"
#include "host/cmd/HostCommands.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AdsCodes.h"
#include "host/ed/AcEdCommandLine.h"
#include "host/ed/AcEdCommandProcessor.h"
#include "host/ed/AcEdConsole.h"
#include "host/ed/AcEdScriptInput.h"
#include "host/ed/acedGetVar.h"
#include "host/win/WidePath.h"
#include "host/win/WideText.h"

namespace
{
constexpr const char* kShellUsage =
    "usage: lumora shell [--script FILE.scr] [--no-module] [--text-dialogs] [DRAWING.dxf...]\n"
    "\n"
    "The host's command line: commands of the module (lumora, vrmloptions, vrmlabout, vrmlhelp,\n"
    "vrmlprops), the host's own (OPEN CLOSE SAVE SAVEAS QUIT LIST APPLOAD ARX MENULOAD MENUUNLOAD\n"
    "SETVAR HELP) and LISP calls such as (C:vrml_init). A script has one answer per line; a blank\n"
    "or the line end ends an answer.\n"
    "\n"
    "Selection and export take the current space: SETVAR TILEMODE 1 makes model space current, 0\n"
    "paper space (a drawing saved with a layout current opens in paper space).\n"
    "\n"
    "Options:\n"
    "  --script FILE  read the commands from FILE instead of the terminal\n"
    "  --no-module    start without loading the module\n"
    "  --text-dialogs show dialogs as terminal forms also when a display is there (without one,\n"
    "                 and in a script, they always are); the file dialog is then a prompt\n";

struct ShellArguments
{
    std::string script;
    bool loadModule = true;
    bool textDialogs = false;
    std::vector<std::string> drawings;
};

int usageError(const std::string& what)
{
    return usageErrorSeeHelp("lumora shell", what);
}

// Ctrl-C as the shell handles it, for as long as the session lasts.
struct InterruptHandling
{
    InterruptHandling() { ShellInterrupts::install(); }
    ~InterruptHandling() { ShellInterrupts::uninstall(); }
    InterruptHandling(const InterruptHandling&) = delete;
    InterruptHandling& operator=(const InterruptHandling&) = delete;
};

// Ends the session: modules unloaded (the settings saved), drawings closed unsaved.
struct SessionEnd
{
    ~SessionEnd()
    {
        // The input is detached first because runShell destroys it soon after. Modules go while
        // the drawings are still open, the reverse of LoadedModule. The stream is taken away last,
        // so that anything printed during unloading and closing still has a place to go.
        AcEdCommandLine::instance().setInput(nullptr);
        AcApLoadedModules::instance().unloadAll();
        for (AcApDocument* document : acDocManager->documents())
            acDocManager->closeDocument(document);
        AcEdConsole::instance().endLine();
        AcEdConsole::instance().setStream(nullptr, false);
    }
};

std::unique_ptr<AcEdInput> makeInput(const ShellArguments& arguments, std::string& error)
{
    // An empty name, also one given as an empty argument to --script, means no script, and
    // standard input is used.
    if (!arguments.script.empty())
    {
        // Read whole, so the file is closed before the first command runs.
        std::ifstream file(arguments.script, std::ios::binary);
        if (!file)
        {
            error = "cannot read the script '" + arguments.script + "'";
            return nullptr;
        }
        const std::string text{std::istreambuf_iterator<char>(file),
                               std::istreambuf_iterator<char>()};
        return std::make_unique<AcEdScriptInput>(AcEdScriptInput::fromText(text));
    }
    if (::isatty(STDIN_FILENO))
        return std::make_unique<TerminalInput>();
    return std::make_unique<AcEdScriptInput>(stdin);
}

// Windows only for a person at the terminal with a display: a script cannot answer a window, so
// it answers terminal forms whatever DISPLAY says. Otherwise (or when asked) the dialogs are
// terminal forms and the file dialog is a prompt, as with "filedia" 0.
void chooseDialogs(bool textDialogs, const AcEdInput& input)
{
    // useWindowDialogs is called only when the other conditions hold; if it returns false, the
    // terminal forms below are chosen after all.
    if (!textDialogs && input.isInteractive() && hasDisplay() && useWindowDialogs())
        return;
    resbuf value{};
    value.restype = RTSHORT;
    value.resval.rint = 0;
    acedSetVar(L"filedia", &value);
}

int runShell(const ShellArguments& arguments)
{
    std::string error;
    // Made before any shared state changes, so an unreadable script can return with nothing to
    // undo.
    std::unique_ptr<AcEdInput> input = makeInput(arguments, error);
    if (!input)
        return usageError(error);
    AcEdConsole::instance().setStream(stdout, ::isatty(STDOUT_FILENO));
    // Locals are destroyed in reverse order, so the declarations here matter: `end` closes the
    // session while Ctrl-C is still the shell's, then the former handler returns, and the input
    // goes last. The command line holds a plain pointer to that input, so it must not be destroyed
    // before `end` has detached it.
    const InterruptHandling interrupts;
    const SessionEnd end;
    // Done with --no-module too, so such a session still has the host's own commands.
    registerHostCommands();
    chooseDialogs(arguments.textDialogs, *input);
    AcEdCommandLine::instance().setInput(input.get());
    if (arguments.loadModule)
    {
        const std::wstring module = installedModulePath();
        // The path is tested first, so load is not called with an empty one. Since only load fills
        // `error`, the message below has to tell the two cases apart again.
        if (module.empty() || !AcApLoadedModules::instance().load(module, error))
        {
            AcEdConsole::instance().endLine();
            std::fprintf(stderr, "lumora shell: %s\n",
                         module.empty()
                             ? "the module LumoraUi.so is not installed beside the program"
                             : error.c_str());
            return 1;
        }
    }
    // Opened in the order given. The first that fails ends the session, and `end` closes those
    // opened before it.
    for (const std::string& drawing : arguments.drawings)
        if (!openDrawingDocument(pathBytesToWide(drawing)))
            return 2;
    // Without a drawing argument the session starts on an empty database with no path, so commands
    // have a document.
    if (arguments.drawings.empty())
        acDocManager->addDocument(std::make_unique<AcDbDatabase>(), L"");
    return AcEdCommandProcessor::instance().run();
}
} // namespace

int runShellCommand(int argc, const char* const* argv)
{
    // Options and drawings may come in any order, and the host is not touched until the whole line
    // has been parsed.
    ShellArguments arguments;
    for (int i = 0; i < argc; ++i)
    {
        const std::string_view argument = argv[i];
        if (argument == "-h" || argument == "--help")
        {
            std::fputs(kShellUsage, stdout);
            return 0;
        }
        if (argument == "--no-module")
            arguments.loadModule = false;
        else if (argument == "--text-dialogs")
            arguments.textDialogs = true;
        else if (argument == "--script")
        {
            // The next argument is the file whatever it starts with: `--script --no-module` reads
            // a file named "--no-module" and still loads the module.
            if (i + 1 >= argc)
                return usageError("--script needs a file");
            arguments.script = argv[++i];
        }
        else if (!argument.empty() && argument.front() == '-')
            return usageError("unknown option '" + std::string(argument) + "'");
        else
            arguments.drawings.emplace_back(argument);
    }
    return runShell(arguments);
}
