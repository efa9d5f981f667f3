#pragma once
#include "host/ui/CDialog.h"

// The host's dialog base: data exchange in two steps that a dialog can replace as a whole.
// DisplayData() is ExchangeData(FALSE); ValidateData() is ExchangeData(TRUE), non-zero when the
// dialog's values are valid (and stored, where the dialog stores them).
class CAdUiBaseDialog : public CDialog
{
  public:
    explicit CAdUiBaseDialog(UINT templateId = 0, CWnd* parent = nullptr,
                             HINSTANCE resources = nullptr)
        : CDialog(templateId, parent), m_resources(resources)
    {
    }

    BOOL DisplayData() { return ExchangeData(FALSE); }
    BOOL ValidateData() { return ExchangeData(TRUE); }
    // UpdateData unless replaced.
    virtual BOOL ExchangeData(BOOL saveAndValidate) { return UpdateData(saveAndValidate); }

  protected:
    HINSTANCE m_resources;
};

class CAdUiDialog : public CAdUiBaseDialog
{
  public:
    using CAdUiBaseDialog::CAdUiBaseDialog;
};

// The host application's dialog, the base of the module's own dialogs.
class CAcUiDialog : public CAdUiDialog
{
  public:
    using CAdUiDialog::CAdUiDialog;
};
