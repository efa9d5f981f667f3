#pragma once
#include <functional>
#include <string>

class MaterialData;
struct ConversionOptions;

// What the commands ask the user through windows, replaceable: by the dialogs when they exist, by
// tests with stand-ins, and by a host program that answers for the user. Each returns whether the
// user confirmed (OK).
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
    // Choices of the export beyond the settings (the scene writer, a report), for a host program
    // that exports on a user's behalf; null for a plain export.
    const ConversionOptions* exportOptions = nullptr;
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
