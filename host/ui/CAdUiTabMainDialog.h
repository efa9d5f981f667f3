#pragma once
#include <vector>

#include "host/ui/CAdUiBaseDialog.h"
#include "host/ui/CAdUiTabChildDialog.h"
#include "host/ui/Controls.h"

// A dialog whose tab control switches between pages (CAdUiTabChildDialog). The dialog hands its
// tab control over with SetAcadTabPointer and adds the pages with AddTab; the first tab added is
// active until SetActiveTab or the user chooses another. A switch by the user first asks the
// dialog (WM_NOTIFY with TCN_SELCHANGING from the tab control: a non-zero result refuses it).
class CAdUiTabMainDialog : public CAdUiBaseDialog
{
  public:
    using CAdUiBaseDialog::CAdUiBaseDialog;

    void SetAcadTabPointer(CAdUiTab* tab) { m_tab = tab; }
    CAdUiTab* GetAcadTabPointer() const { return m_tab; }
    // Adds tab `index` with `caption` whose page is `page`, made from template `templateId`.
    BOOL AddTab(int index, const wchar_t* caption, UINT templateId, CAdUiTabChildDialog* page);
    int GetActiveTab() const;
    // Shows page `index` (no validation: the program's own switch).
    BOOL SetActiveTab(int index);
    // The page of tab `index`; null beyond the tabs.
    CAdUiTabChildDialog* GetDialogPointer(int index) const;

  protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  private:
    void showActivePage();

    CAdUiTab* m_tab = nullptr;
    std::vector<CAdUiTabChildDialog*> m_pages;
};

class CAcUiTabMainDialog : public CAdUiTabMainDialog
{
  public:
    using CAdUiTabMainDialog::CAdUiTabMainDialog;
};
