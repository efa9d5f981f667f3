/*
 * Adds a button to the file dialog: each WM_SIZE leads through OnSize to placeOptionsButton, which
 * lines it up with Cancel, and a click leads through OnCommand to showOptions, which runs the
 * options dialog.
 */
#include "ui/CDlgFileOptions.h"

#include "base/ModuleResources.h"
#include "ui/CDlgOptions.h"
#include "ui/DialogControlIds.h"

namespace
{
using namespace FileOptionsIds;

} // namespace

CDlgFileOptions::CDlgFileOptions(BOOL openFileDialog, const wchar_t* defaultExtension,
                                 const wchar_t* fileName, DWORD flags, const wchar_t* filter,
                                 CWnd* parent, DWORD structSize)
    : CFileDialog(openFileDialog, defaultExtension, fileName, flags, filter, parent, structSize)
{
    if (m_ofn.Flags & OFN_EXPLORER)
        SetTemplate(IDD, IDD);
}

void CDlgFileOptions::DoDataExchange(CDataExchange*) {}

BOOL CDlgFileOptions::OnInitDialog()
{
    CDialog::OnInitDialog();
    return TRUE;
}

void CDlgFileOptions::OnSize(UINT type, int cx, int cy)
{
    CFileDialog::OnSize(type, cx, cy);
    placeOptionsButton();
}

void CDlgFileOptions::placeOptionsButton()
{
    // In an Explorer-style dialog the template is a child window of the real file dialog, so
    // Cancel has to be looked up in the parent.
    CWnd* parent = GetParent();
    CWnd* cancel = parent ? parent->GetDlgItem(IDCANCEL) : nullptr;
    if (!cancel)
        return;
    CRect rect;
    cancel->GetWindowRect(&rect);
    ScreenToClient(&rect);
    CWnd* button = GetDlgItem(kOptionsButton);
    if (!button)
        return;
    // The position is in this window's client coordinates: a Cancel top at 200 puts the button's
    // top at 230.
    button->SetWindowPos(nullptr, rect.left, rect.top + 30, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CDlgFileOptions::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kOptionsButton && HIWORD(wParam) == BN_CLICKED)
    {
        showOptions();
        return TRUE;
    }
    return CFileDialog::OnCommand(wParam, lParam);
}

void CDlgFileOptions::showOptions()
{
    // Declared before options, so it is destroyed after it and covers the dialog's whole life.
    const CResourceScope resources;
    CDlgOptions options(this);
    options.DoModal();
}
