#pragma once
#include <functional>
#include <string>

class MaterialData;
struct ExportReport;

// What the commands ask the user through windows, replaceable: by the dialogs when they exist and
// by tests with stand-ins. Each returns whether the user confirmed (OK). A program that exports
// on a user's behalf asks for the export itself (app/ExportRequest.h) instead of answering them.
struct CommandHooks
{
    // The export file dialog: proposes `defaultPath` in `initialFolder` with the file type
    // `filter` (the string table's form); sets `chosen` to the full path chosen.
    std::function<bool(const std::wstring& defaultPath, const std::wstring& initialFolder,
                       const std::wstring& filter, std::wstring& chosen)>
        chooseExportFile;
    // The material dialog: shows `material` (the entity's data, or the dialog's initial values
    // when `entityHasData` is false) and, after OK, holds the values chosen.
    std::function<bool(MaterialData& material, bool entityHasData)> editMaterial;
    // The options and the about dialogs.
    std::function<bool()> showOptions;
    std::function<bool()> showAbout;
    // Told what each export of the "lumora" command did, after it wrote its file or failed (a
    // window previews the file written); null: nobody is told.
    std::function<void(const ExportReport& report)> exportFinished;
};

// The hooks the commands use. Until replaced, the export file is asked on the command line (the
// default path shown; an empty answer takes it; ".wrl" is added to a name without extension) and
// the other dialogs say on the command line that they cannot be shown and return false.
CommandHooks& commandHooks();
// Puts every hook back to its default.
void resetCommandHooks();
// Makes `hooks` the defaults (the module's dialogs install themselves so); the hooks in use become
// them too.
void setDefaultCommandHooks(const CommandHooks& hooks);
// The hooks used until replaced: the command-line file prompt, dialogs that cannot be shown.
CommandHooks commandLineHooks();
