/*
 * Hosts three option pages in one tab control and lets a page's own ValidateData decide whether it
 * may be left. The pages are members of the dialog and are attached in OnInitDialog, after the
 * base class has set up the controls. Both a tab change and OK go through the validation of the
 * active page, so a page that was left earlier has already passed it. LumoraPreferences supplies
 * the tab to open on and receives the active one at OK.
 */
#include "ui/CDlgOptions.h"

#include "base/CResString.h"
#include "prefs/LumoraPreferences.h"
#include "ui/DialogControlIds.h"
#include "ui/DialogHelp.h"

namespace
{
using namespace OptionsDialogIds;
} // namespace

CDlgOptions::CDlgOptions(CWnd* parent) : CAcUiTabMainDialog(IDD, parent) {}

void CDlgOptions::DoDataExchange(CDataExchange* dx)
{
    CAcUiTabMainDialog::DoDataExchange(dx);
    DDX_Control(dx, IDHELP, m_help);
    DDX_Control(dx, kTabs, m_tab);
}

BOOL CDlgOptions::OnInitDialog()
{
    CAcUiTabMainDialog::OnInitDialog();
    m_help.AutoLoad();
    SetAcadTabPointer(&m_tab);
    // The index is the page number used everywhere else: defaultOptionsTab stores it and
    // optionsPageControls switches on it, so the order 0, 1, 2 must stay.
    AddTab(0, g_resString.load(CResString::kGeometryTabCaption).c_str(), CDlgGeometry::IDD,
           &m_geometry);
    AddTab(1, g_resString.load(CResString::kFormatTabCaption).c_str(), CDlgFormat::IDD, &m_format);
    AddTab(2, g_resString.load(CResString::kAdvancedTabCaption).c_str(), CDlgAdvanced::IDD,
           &m_advanced);
    // The stored number may fit no tab. With three tabs, -1 and 3 both fail the test and the
    // dialog stays on the tab it already shows.
    const int tab = LumoraPreferences::getInstance()->defaultOptionsTab();
    if (tab >= 0 && tab < static_cast<int>(m_tab.SendMessage(TCM_GETITEMCOUNT)))
        SetActiveTab(tab);
    // No question-mark button in the caption: help is the Help button and F1.
    ModifyStyleEx(WS_EX_CONTEXTHELP, 0);
    return TRUE;
}

void CDlgOptions::OnOK()
{
    CAdUiTabChildDialog* active = GetDialogPointer(GetActiveTab());
    if (active && !active->ValidateData())
        return;
    // Read before the base class's OnOK, which ends the dialog.
    LumoraPreferences::getInstance()->setDefaultOptionsTab(GetActiveTab());
    CAcUiTabMainDialog::OnOK();
}

BOOL CDlgOptions::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    // TCN_SELCHANGING arrives before the switch, so GetActiveTab still gives the page being left.
    // A result of 1 makes the tab control stay there, 0 lets it move.
    if (header && header->idFrom == kTabs && header->code == TCN_SELCHANGING)
    {
        *result = 0;
        CAdUiTabChildDialog* active = GetDialogPointer(GetActiveTab());
        if (active && !active->ValidateData())
            *result = 1;
        return TRUE;
    }
    return CAcUiTabMainDialog::OnNotify(wParam, lParam, result);
}

BOOL CDlgOptions::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDHELP && HIWORD(wParam) == BN_CLICKED)
    {
        showDialogHelp(kHelpTopicOptions);
        return TRUE;
    }
    return CAcUiTabMainDialog::OnCommand(wParam, lParam);
}

BOOL CDlgOptions::OnHelpInfo(HELPINFO*)
{
    showDialogHelp(kHelpTopicOptions);
    return TRUE;
}
