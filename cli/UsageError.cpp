/*
 * Joins the whole message in one string so that a single write sends it; usageErrorSeeHelp only
 * builds the closing line and keeps the default stream.
 */
#include "cli/UsageError.h"

#include <string>

int usageError(std::string_view command, std::string_view what, std::string_view after,
               std::FILE* err)
{
    std::string text;
    text.append(command).append(": ").append(what).append("\n").append(after);
    std::fwrite(text.data(), 1, text.size(), err);
    return 2;
}

int usageErrorSeeHelp(std::string_view command, std::string_view what)
{
    const std::string help = "(see '" + std::string(command) + " --help')\n";
    return usageError(command, what, help);
}
