/*
 * Reads the arguments in one pass from left to right and gives up at the first bad one.
 */
#include "gui/GuiOptions.h"

std::optional<GuiOptions> GuiOptions::parse(const QStringList& arguments, QString& error)
{
    GuiOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i)
    {
        const QString& argument = arguments[i];
        if (argument == "-h" || argument == "--help")
            options.help = true;
        else if (argument == "--script" || argument == "--screenshot")
        {
            // The next argument is the value whatever it looks like: after --script, "--help" is a
            // file name. A repeated option keeps its last value.
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty())
            {
                error = argument + " needs a file name";
                return std::nullopt;
            }
            (argument == "--script" ? options.script : options.screenshot) = arguments[++i];
        }
        else if (argument.startsWith('-'))
        {
            error = "unknown option '" + argument + "'";
            return std::nullopt;
        }
        else
            options.drawings.append(argument);
    }
    return options;
}
