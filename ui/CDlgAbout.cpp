/*
 * Fills in the about box as it opens: a bold copy of the dialog's own font goes to the title, the
 * link gets its target, and the module's file version is appended to the text the version line
 * already has.
 */
#include "ui/CDlgAbout.h"

#include "app/ModuleVersionInfo.h"
#include "base/ModuleFile.h"
#include "ui/DialogControlIds.h"

namespace
{
using namespace AboutDialogIds;
} // namespace

const wchar_t* const CDlgAbout::kWebAddress = L"https://lumora.example.org/";

CDlgAbout::CDlgAbout(CWnd* parent) : CAcUiDialog(IDD, parent) {}

void CDlgAbout::DoDataExchange(CDataExchange* dx)
{
    CAcUiDialog::DoDataExchange(dx);
    DDX_Control(dx, kLink, m_link);
}

BOOL CDlgAbout::OnInitDialog()
{
    CAcUiDialog::OnInitDialog();
    LOGFONT font;
    if (GetObjectW(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)), sizeof(LOGFONT), &font))
    {
        font.lfWeight = FW_BOLD;
        // WM_SETFONT does not copy the font, so it lives in a member that lasts as long as the
        // dialog object.
        m_titleFont.CreateFontIndirect(&font);
        if (CWnd* title = GetDlgItem(kTitle))
            title->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_titleFont.GetSafeHandle()),
                               TRUE);
    }
    m_link.setTarget(kWebAddress);
    ModuleVersionInfo version;
    readModuleVersion(version,
                      moduleInstanceOf(reinterpret_cast<const void*>(&CDlgAbout::kWebAddress)),
                      nullptr, nullptr);
    if (CWnd* line = GetDlgItem(kVersion))
        line->SetWindowText(line->GetWindowText() + version.fileVersion);
    return TRUE;
}
