#pragma once
#include "host/ui/CAdUiBaseDialog.h"
#include "host/ui/Controls.h"
#include "model/MaterialData.h"

// The material values of one entity (template 19005): emissive and specular colours (swatches a
// click changes) and ambient intensity, shininess and transparency from 0 to 1, each an edit box
// kept in step with a slider of hundredths. The record changes only at OK.
class CDlgMaterialProp : public CAcUiDialog
{
  public:
    enum
    {
        IDD = 19005
    };
    explicit CDlgMaterialProp(CWnd* parent);

    void setMaterial(const MaterialData& material) { m_material = material; }
    void getMaterial(MaterialData& material) const { material = m_material; }

  protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnHScroll(UINT code, UINT position, CWnd* scrollBar) override;
    void OnPaint() override;
    BOOL OnHelpInfo(HELPINFO* info) override;

  private:
    // Brings the slider of edit box `editId` to the box's number, clamping the text to 0..1.
    void syncSliderFromEdit(int editId);
    CSliderCtrl* sliderOf(int editId);

    CAcUiBitmapButton m_help;
    CSliderCtrl m_transparency;
    CSliderCtrl m_shininess;
    CSliderCtrl m_ambient;
    CStatic m_specularSwatch;
    CStatic m_emissiveSwatch;
    MaterialData m_material;
    COLORREF m_emissive = 0;
    COLORREF m_specular = 0;
};
