// lumora: the command-line host of the VRML exporter module.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "base/LumoraVersion.h"
#include "cli/ExportCommand.h"
#include "cli/GuiCommand.h"
#include "cli/InfoCommand.h"
#include "cli/OptionsBatch.h"
#include "cli/SettingsCommand.h"
#include "cli/ShellCommand.h"
#include "cli/UsageError.h"

namespace
{
constexpr const char* kUsage = "usage: lumora [--help] [--version] <command> [<args>]\n";

// The first line repeats kUsage, so a change to the synopsis has to be made in both.
constexpr const char* kHelp =
    "usage: lumora [--help] [--version] <command> [<args>]\n"
    "\n"
    "Exports CAD drawings to VRML 2.0 scene files.\n"
    "\n"
    "Commands:\n"
    "  export      export a drawing to a VRML file (see 'lumora export --help')\n"
    "  gui         open drawings in the desktop window (see 'lumora gui --help')\n"
    "  info        print what a drawing holds and the damage found in it\n"
    "  options     fill in the options dialog: [--tab N] [--set ID=VALUE]... (see 'lumora\n"
    "              options --help')\n"
    "  settings    print the export settings stored for the current user; 'settings set NAME\n"
    "              VALUE' sets one, checked as the options dialog checks it (see 'lumora\n"
    "              settings --help')\n"
    "  shell       the host's command line with the module loaded (see 'lumora shell --help')\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n"
    "\n"
    "Environment:\n"
    "  LUMORA_REGISTRY  the settings file (default $XDG_CONFIG_HOME/lumora/registry.reg)\n";

// Hides the global function of the same name inside this namespace, hence the leading :: in the
// call. In main both are visible, and the two-argument calls fit only this one.
int usageError(const char* what, std::string_view argument)
{
    // For `lumora --foo` this prints "lumora: unknown option '--foo'", then the usage line, and
    // gives 2.
    return ::usageError("lumora", std::string(what) + " '" + std::string(argument) + "'", kUsage);
}
} // namespace

int main(int argc, char** argv)
{
    // Has to come before argv[1] is read: without arguments that pointer is null, and a
    // string_view cannot be made from null.
    if (argc < 2)
    {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string_view first = argv[1];
    // Only the first argument is compared, so `lumora export --help` passes by here and reaches
    // the export command with its --help.
    if (first == "-h" || first == "--help" || first == "help")
    {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (first == "-V" || first == "--version")
    {
        std::printf("lumora %s (build %s)\n", LUMORA_PRODUCT_VERSION, LUMORA_FILE_VERSION);
        return 0;
    }
    // The command gets its own arguments without the program's or its own name: `lumora export a
    // b` has argc 4 and hands on 2 arguments, starting at "a".
    if (first == "export")
        return runExportCommand(argc - 2, argv + 2);
    if (first == "gui")
    {
        // The window takes the program's name and the arguments after the command.
        argv[1] = argv[0];
        // One entry more than the other commands get: `lumora gui a` hands on 2 entries, the
        // program's name and "a".
        return runGuiCommand(argc - 1, argv + 1);
    }
    if (first == "shell")
        return runShellCommand(argc - 2, argv + 2);
    if (first == "info")
        return runInfoCommand(argc - 2, argv + 2, stdout, stderr);
    if (first == "options")
        return runOptionsCommand(argc - 2, argv + 2);
    if (first == "settings")
        return runSettingsCommand(argc - 2, argv + 2, stdout);
    // Comes after the known options, so what is left with a dash is unknown. The test for empty
    // guards first[0]; an empty argument is reported as an unknown command.
    if (!first.empty() && first[0] == '-')
        return usageError("unknown option", first);
    return usageError("unknown command", first);
}
