#pragma once
#include "host/ui/CAdUiTabChildDialog.h"
#include "host/ui/Controls.h"

// Options, Geometry page (template 19002): crease angle (shown in degrees), scale factor with a
// menu of presets, decimal places, the swap of Y and Z, the coordinate system and which of the
// drawing's 2D content is exported (lines, fills, texts). All three numbers are tested before
// anything is stored; a refusal stores nothing.
class CDlgGeometry : public CAcUiTabChildDialog
{
  public:
    enum
    {
        IDD = 19002
    };
    CDlgGeometry() : CAcUiTabChildDialog(nullptr, nullptr) {}

    BOOL ExchangeData(BOOL saveAndValidate) override;

    // The preset scale factor of a command of menu 19010; false for any other command.
    static bool presetScale(UINT command, double& scale);

  protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  private:
    void showPresetMenu();
    // "Invalid input" on the page, focus into `id`; returns 0 for the caller to return.
    BOOL refuse(const wchar_t* text, int id);

    CSpinButtonCtrl m_creaseSpin;
    CAcUiBitmapButton m_presets;
    int m_transformation = 0;
    int m_flipYZ = 0;
    int m_exportLines = 0;
    int m_exportFills = 0;
    int m_exportText = 0;
};
