#pragma once
#include "host/ui/CAdUiBaseDialog.h"

class CAdUiTabMainDialog;

// A page of a tab main dialog: a child dialog made from its own template when the main dialog
// adds its tab, shown while its tab is active.
class CAdUiTabChildDialog : public CAdUiBaseDialog
{
  public:
    explicit CAdUiTabChildDialog(CWnd* parent = nullptr, HINSTANCE resources = nullptr)
        : CAdUiBaseDialog(0, parent, resources)
    {
    }

    CAdUiTabMainDialog* mainDialog() const { return m_mainDialog; }

  protected:
    // Enter and Escape in a page act on the main dialog.
    void OnOK() override;
    void OnCancel() override;

  private:
    friend class CAdUiTabMainDialog;
    CAdUiTabMainDialog* m_mainDialog = nullptr;
};

class CAcUiTabChildDialog : public CAdUiTabChildDialog
{
  public:
    using CAdUiTabChildDialog::CAdUiTabChildDialog;
};
