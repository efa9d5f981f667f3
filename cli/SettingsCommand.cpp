/*
 * Prints the current user's export settings or the help on them, both driven by the settings
 * table, or passes `set` on with the arguments after it. Listing registers the settings service,
 * reads the values and unregisters it again; the help needs only the table and leaves the service
 * alone.
 */
#include "cli/SettingsCommand.h"

#include <string>
#include <string_view>

#include "cli/SettingsSet.h"
#include "host/win/QuotedText.h"
#include "host/win/WideText.h"
#include "prefs/SettingsTable.h"

namespace
{
// A stored text may hold anything, a line break or a terminal's escape codes: one line per setting.
std::string shown(const SettingInfo& info, const SettingValue& value)
{
    if (info.kind == SettingKind::kText)
        return escapedText(std::wstring_view(value.text));
    return settingText(info, value);
}

void printSettings(std::FILE* out, const LumoraPreferences& settings)
{
    for (const SettingInfo& info : settingsTable())
        std::fprintf(out, "%s = %s\n", info.name,
                     shown(info, settingValue(info, settings)).c_str());
}

void printHelp(std::FILE* out)
{
    std::fputs(
        "usage: lumora settings [--help]\n"
        "       lumora settings set NAME VALUE\n"
        "\n"
        "Prints the export settings stored for the current user, one 'name = value' a line,\n"
        "each in the form 'settings set' takes; 'settings set' sets one, checked by the\n"
        "rules of the options dialog. The settings:\n\n",
        out);
    for (const SettingInfo& info : settingsTable())
    {
        // Names are padded to 23 columns; the second row prints an empty name to get the same
        // indent.
        std::fprintf(out, "  %-23s %s\n", info.name, info.help);
        // A setting that is not set by name says why instead of what it takes.
        const std::string takes = info.notSettable
                                      ? std::string("not set by name: it ") + info.notSettable
                                      : "takes " + settingTakes(info);
        std::fprintf(out, "  %-23s %s; default %s\n", "", takes.c_str(),
                     *info.defaultValue ? info.defaultValue : "empty");
    }
}
} // namespace

int runSettingsCommand(int argc, const char* const* argv, std::FILE* out)
{
    // Tested before the help, so `settings set --help` is answered by the set command.
    if (argc > 0 && std::string_view(argv[0]) == "set")
        return runSettingsSetCommand(argc - 1, argv + 1);
    if (argc == 1 && (std::string_view(argv[0]) == "--help" || std::string_view(argv[0]) == "-h"))
    {
        printHelp(out);
        return std::fflush(out) == 0 ? 0 : 1;
    }
    if (argc > 0)
    {
        std::fprintf(stderr, "lumora: unexpected argument '%s' (see 'lumora settings --help')\n",
                     argv[0]);
        return 2;
    }
    if (LumoraPreferences::registerService() != Acad::eOk)
    {
        std::fprintf(stderr, "lumora: the settings service could not be registered\n");
        return 1;
    }
    printSettings(out, *LumoraPreferences::getInstance());
    LumoraPreferences::unregisterService();
    // Output may sit in the stream's buffer until now, so a full disk can first show at the flush,
    // which is why its result decides the exit status.
    return std::fflush(out) == 0 ? 0 : 1;
}
