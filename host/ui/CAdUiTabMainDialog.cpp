/*
 * Keeps the pages of a tab dialog in step with its tab control: entry i of m_pages belongs to tab
 * i, and showActivePage() shows the page at the current selection and hides the rest. Adding a
 * tab, switching by program and the control's change notification all lead there.
 * SetAcadTabPointer must come first, and AddTab needs the windows of both the dialog and the
 * control.
 */
#include "host/ui/CAdUiTabMainDialog.h"

#include <algorithm>

void CAdUiTabChildDialog::OnOK()
{
    // Sent as a click on the main dialog's OK button, so Enter in a page takes the same path as
    // that button.
    if (m_mainDialog)
        m_mainDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

void CAdUiTabChildDialog::OnCancel()
{
    if (m_mainDialog)
        m_mainDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

BOOL CAdUiTabMainDialog::AddTab(int index, const wchar_t* caption, UINT templateId,
                                CAdUiTabChildDialog* page)
{
    if (!m_tab || !m_tab->GetSafeHwnd() || !page || !m_hWnd)
        return FALSE;
    const int at = m_tab->InsertItem(index, caption);
    page->m_mainDialog = this;
    // The index the control returned is used, not the one asked for, and is capped at the end of
    // the list: 5 with two pages held gives position 2.
    m_pages.insert(m_pages.begin() +
                       std::min<std::size_t>(static_cast<std::size_t>(at), m_pages.size()),
                   page);
    if (!page->Create(templateId, this))
        return FALSE;
    // The page lies in the tab control's display area.
    const CRect area = m_tab->displayArea();
    page->SetWindowPos(nullptr, area.left, area.top, area.Width(), area.Height(), SWP_NOZORDER);
    showActivePage();
    return TRUE;
}

int CAdUiTabMainDialog::GetActiveTab() const
{
    return m_tab ? m_tab->GetCurSel() : -1;
}

BOOL CAdUiTabMainDialog::SetActiveTab(int index)
{
    if (!m_tab || index < 0 || index >= m_tab->GetItemCount())
        return FALSE;
    m_tab->SetCurSel(index);
    showActivePage();
    return TRUE;
}

CAdUiTabChildDialog* CAdUiTabMainDialog::GetDialogPointer(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_pages.size()))
        return nullptr;
    return m_pages[static_cast<std::size_t>(index)];
}

void CAdUiTabMainDialog::showActivePage()
{
    const int active = GetActiveTab();
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i]->GetSafeHwnd())
            m_pages[i]->ShowWindow(static_cast<int>(i) == active ? SW_SHOW : SW_HIDE);
}

BOOL CAdUiTabMainDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && m_tab && header->hwndFrom == m_tab->GetSafeHwnd() &&
        header->code == TCN_SELCHANGE)
    {
        // The control has already moved its selection when it sends this notification, so
        // GetActiveTab() gives the new tab.
        showActivePage();
        return TRUE;
    }
    return CAdUiBaseDialog::OnNotify(wParam, lParam, result);
}
