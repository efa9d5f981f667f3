/*
 * Holds the replaceable questions that the commands put to the user, with command-line versions to
 * start from. Two sets exist: the defaults and the hooks in use, which begin as a copy of the
 * defaults. Replacing a hook in use therefore leaves its default intact for resetCommandHooks() to
 * restore.
 */
#include "app/CommandHooks.h"

#include <filesystem>
#include <system_error>

#include "host/db/AdsCodes.h"
#include "host/ed/AcEdCommandLine.h"
#include "host/ed/acutPrintf.h"
#include "host/win/WidePath.h"
#include "host/win/WideText.h"

namespace
{
// The file dialog on the command line, as the host asks for file names while "filedia" is 0.
bool askExportFile(const std::wstring& defaultPath, const std::wstring&, const std::wstring&,
                   std::wstring& chosen)
{
    std::string answer;
    const std::string prompt = "Enter the VRML file name <" + widePathShown(defaultPath) + ">: ";
    if (AcEdCommandLine::instance().ask(prompt, answer, AcEdCommandLine::Mode::kLine) !=
        AcEdCommandLine::Result::kAnswer)
        return false;
    if (answer.empty())
    {
        chosen = defaultPath;
        return true;
    }
    std::filesystem::path path = widePath(pathBytesToWide(answer));
    std::error_code error;
    // "DIR/" would be a hidden "DIR/.wrl", and "DIR" a "DIR.wrl" beside the folder.
    if (answer.back() == '/' || std::filesystem::is_directory(path, error))
    {
        acutPrintf(L"\n%s is a folder, not a file name; the export is cancelled.",
                   pathBytesToWide(answer).c_str());
        return false;
    }
    // "plan" becomes "plan.wrl", while "plan.old" stays as typed because ".old" counts as an
    // extension.
    if (!path.has_extension())
        path += ".wrl";
    // A relative answer is resolved against the process's current directory; if that fails, the
    // path is used as typed.
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    chosen = pathWide(error ? path : absolute);
    return true;
}

bool notAvailable(const wchar_t* what)
{
    acutPrintf(L"\nThe %s cannot be shown here.", what);
    return false;
}
} // namespace

CommandHooks commandLineHooks()
{
    // exportFinished is left empty here, so a caller must test it before calling it.
    CommandHooks hooks;
    hooks.chooseExportFile = askExportFile;
    hooks.editMaterial = [](MaterialData&, bool) { return notAvailable(L"material dialog"); };
    hooks.showOptions = [] { return notAvailable(L"options dialog"); };
    hooks.showAbout = [] { return notAvailable(L"about dialog"); };
    return hooks;
}

namespace
{
CommandHooks& defaultHooks()
{
    static CommandHooks hooks = commandLineHooks();
    return hooks;
}
} // namespace

CommandHooks& commandHooks()
{
    // Created on the first call, so a default set before that moment is already included in the
    // copy.
    static CommandHooks hooks = defaultHooks();
    return hooks;
}

void resetCommandHooks()
{
    commandHooks() = defaultHooks();
}

void setDefaultCommandHooks(const CommandHooks& hooks)
{
    defaultHooks() = hooks;
    // The hooks in use are a separate copy, so changing the defaults alone would not reach them.
    commandHooks() = hooks;
}
