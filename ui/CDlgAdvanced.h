#pragma once
#include "host/ui/CAdUiTabChildDialog.h"
#include "host/ui/Controls.h"

// Options, Advanced page (template 19009): the background with its sky and ground colours (two
// swatches a click changes), reuse of materials, the default viewpoint and hyperlinks. It never
// refuses; with the background switched off the colours chosen on it are not stored.
class CDlgAdvanced : public CAcUiTabChildDialog
{
  public:
    enum
    {
        IDD = 19009
    };
    CDlgAdvanced() : CAcUiTabChildDialog(nullptr, nullptr) {}

    BOOL ExchangeData(BOOL saveAndValidate) override;

  protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;

  private:
    CButton m_reuseMaterial;
    CButton m_background;
    CButton m_defaultViewpoint;
    CStatic m_skySwatch;
    CStatic m_groundSwatch;
    int m_hyperlinks = 0;
    COLORREF m_ground = 0;
    COLORREF m_sky = 0;
};
