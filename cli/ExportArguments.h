#pragma once
#include <optional>
#include <string>
#include <vector>

#include "formats/ExportFormat.h"

// The command line of `lumora export`, as given (texts converted from UTF-8).
struct ExportArguments
{
    // The space whose entities are exported: the drawing's current one (its TILEMODE as saved), or
    // model or paper space made current for the export.
    enum class Space
    {
        kCurrent,
        kModel,
        kPaper,
    };

    std::wstring drawing;
    // Empty: the export command's default target; "-": standard output.
    std::wstring output;
    // Handles as hexadecimal text, in the order given.
    std::vector<std::wstring> handles;
    // Host wildcard patterns of layer names.
    std::vector<std::wstring> layers;
    std::optional<std::wstring> modelName;
    Space space = Space::kCurrent;
    // Settings for this export only, by name, in the order given (--option NAME=VALUE).
    std::vector<std::pair<std::string, std::string>> options;
    bool stairScene = false;
    // --format: the writer of this format whatever the output's extension.
    std::optional<ExportFormat> format;
    bool quiet = false;
    bool help = false;

    // -o -: the scene goes to standard output, for a pipe.
    bool toStandardOutput() const { return output == L"-"; }
};

// Parses the arguments after "export". On a usage error returns nothing and sets `error` to a
// one-line description naming the argument.
std::optional<ExportArguments> parseExportArguments(int argc, const char* const* argv,
                                                    std::string& error);

// The usage text of `lumora export`.
extern const char* const kExportUsage;
