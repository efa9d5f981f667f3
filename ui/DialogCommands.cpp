/*
 * Shows the module's dialogs modally and installs them as the commands' hooks. While the module
 * loads, a static initializer takes the command-line hooks, replaces four of them with the
 * functions below and sets the result as the default. Results are handed back only after OK, so a
 * cancelled material or file dialog leaves the caller's variable as it was.
 */
#include "ui/DialogCommands.h"

#include "app/CommandHooks.h"
#include "host/db/AdsCodes.h"
#include "host/ed/acedGetAcadDwgView.h"
#include "host/ed/acedGetVar.h"
#include "host/ui/CView.h"
#include "ui/CDlgAbout.h"
#include "ui/CDlgFileOptions.h"
#include "ui/CDlgMaterialProp.h"
#include "ui/CDlgOptions.h"

namespace
{
bool filesAskedInDialogs()
{
    resbuf value{};
    // File dialogs count as wanted unless the variable can be read and is 0.
    return acedGetVar(L"filedia", &value) != RTNORM || value.resval.rint != 0;
}

// The dialogs become the commands' defaults when the module is loaded.
const bool g_installed = []
{
    // Starting from the command-line set keeps any hook that is not replaced below.
    CommandHooks hooks = commandLineHooks();
    hooks.showOptions = showOptionsDialog;
    hooks.showAbout = showAboutDialog;
    hooks.editMaterial = editMaterialDialog;
    hooks.chooseExportFile = chooseExportFileDialog;
    setDefaultCommandHooks(hooks);
    return true;
}();
} // namespace

bool showOptionsDialog()
{
    CDlgOptions dialog(acedGetAcadFrame());
    return dialog.DoModal() == IDOK;
}

bool showAboutDialog()
{
    CDlgAbout dialog(acedGetAcadFrame());
    return dialog.DoModal() == IDOK;
}

bool editMaterialDialog(MaterialData& material, bool entityHasData)
{
    CDlgMaterialProp dialog(acedGetAcadDwgView());
    // For an entity without data the dialog opens on the defaults of a new MaterialData, not on
    // what `material` holds.
    if (entityHasData)
        dialog.setMaterial(material);
    if (dialog.DoModal() != IDOK)
        return false;
    dialog.getMaterial(material);
    return true;
}

bool chooseExportFileDialog(const std::wstring& defaultPath, const std::wstring& initialFolder,
                            const std::wstring& filter, std::wstring& chosen)
{
    if (!filesAskedInDialogs())
        return commandLineHooks().chooseExportFile(defaultPath, initialFolder, filter, chosen);
    CDlgFileOptions dialog(FALSE, L"wrl", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           filter.c_str(), acedGetAcadDwgView(), 0);
    dialog.m_ofn.lpstrInitialDir = initialFolder;
    dialog.m_ofn.lpstrFile = defaultPath;
    if (dialog.DoModal() != IDOK)
        return false;
    chosen = dialog.GetPathName();
    return true;
}
