#pragma once
#include <string>

#include "model/MaterialData.h"

// The module's dialogs as the commands show them (app/CommandHooks.h). They install themselves as
// the commands' defaults when the module is loaded.

// The options dialog over the host's main frame; true after OK.
bool showOptionsDialog();
// The about box over the host's main frame; true after OK.
bool showAboutDialog();
// The material dialog over the drawing's view, on `material`; true after OK with the values in it.
bool editMaterialDialog(MaterialData& material, bool entityHasData);
// The export file dialog in `initialFolder` proposing `defaultPath`; true with `chosen` after OK.
// While the host asks file names on its command line ("filedia" 0), the command line's prompt.
bool chooseExportFileDialog(const std::wstring& defaultPath, const std::wstring& initialFolder,
                            const std::wstring& filter, std::wstring& chosen);
