#pragma once
#include "host/ui/CAdUiBaseDialog.h"
#include "ui/CHyperLink.h"

// The about box (template 19003): the product title in bold, the module's file version and the
// link to the web site.
class CDlgAbout : public CAcUiDialog
{
  public:
    enum
    {
        IDD = 19003
    };
    explicit CDlgAbout(CWnd* parent);

    // The address the link opens.
    static const wchar_t* const kWebAddress;

    CHyperLink& link() { return m_link; }

  protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

  private:
    CHyperLink m_link;
    CFont m_titleFont;
};
