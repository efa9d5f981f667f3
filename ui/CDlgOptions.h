#pragma once
#include "host/ui/CAdUiTabMainDialog.h"
#include "host/ui/Controls.h"
#include "ui/CDlgAdvanced.h"
#include "ui/CDlgFormat.h"
#include "ui/CDlgGeometry.h"

// The options dialog (template 19000): the Geometry, Format and Advanced pages of the export
// settings. A page stores its values when the user leaves it for another tab and when OK is
// pressed on it; a page that refuses keeps the dialog on it. OK remembers the active tab for the
// next opening; Cancel restores nothing.
class CDlgOptions : public CAcUiTabMainDialog
{
  public:
    enum
    {
        IDD = 19000
    };
    explicit CDlgOptions(CWnd* parent);

    // The pages, for the batch form that fills them in.
    CAdUiTabChildDialog* page(int index) const { return GetDialogPointer(index); }

  protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnHelpInfo(HELPINFO* info) override;

  private:
    CAcUiBitmapButton m_help;
    CAdUiTab m_tab;
    CDlgFormat m_format;
    CDlgGeometry m_geometry;
    CDlgAdvanced m_advanced;
};
