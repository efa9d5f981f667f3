/*
 * Edits three numbers and two colours of a material and copies them into m_material when OK is
 * pressed. Each number has an edit box from 0 to 1 and a slider from 0 to 100 that follow each
 * other: OnCommand goes from edit to slider, OnHScroll from slider to edit. The edit boxes are
 * what OnOK reads. The colours wait in m_emissive and m_specular, which OnPaint draws. m_material
 * has to be filled before OnInitDialog runs.
 */
#include "ui/CDlgMaterialProp.h"

#include <cmath>

#include "ui/DialogControlIds.h"
#include "ui/DialogFunctions.h"
#include "ui/DialogHelp.h"

namespace
{
using namespace MaterialDialogIds;
} // namespace

CDlgMaterialProp::CDlgMaterialProp(CWnd* parent) : CAcUiDialog(IDD, parent) {}

void CDlgMaterialProp::DoDataExchange(CDataExchange* dx)
{
    CAcUiDialog::DoDataExchange(dx);
    DDX_Control(dx, IDHELP, m_help);
    DDX_Control(dx, kTransparencySlider, m_transparency);
    DDX_Control(dx, kShininessSlider, m_shininess);
    DDX_Control(dx, kAmbientSlider, m_ambient);
    DDX_Control(dx, kSpecularSwatch, m_specularSwatch);
    DDX_Control(dx, kEmissiveSwatch, m_emissiveSwatch);
}

BOOL CDlgMaterialProp::OnInitDialog()
{
    CAcUiDialog::OnInitDialog();
    m_help.AutoLoad();
    m_emissive = m_material.emissiveColor();
    m_specular = m_material.specularColor();
    setDlgItemNumber(*this, kAmbientEdit, m_material.ambientIntensity());
    setDlgItemNumber(*this, kShininessEdit, m_material.shininess());
    setDlgItemNumber(*this, kTransparencyEdit, m_material.transparency());
    for (int edit : {kAmbientEdit, kShininessEdit, kTransparencyEdit})
    {
        // The range has to be set before the position. sliderOf cannot return null here, as the
        // three ids are just those it maps.
        sliderOf(edit)->SetRange(0, 100, FALSE);
        syncSliderFromEdit(edit);
    }
    return TRUE;
}

CSliderCtrl* CDlgMaterialProp::sliderOf(int editId)
{
    switch (editId)
    {
    case kAmbientEdit:
        return &m_ambient;
    case kShininessEdit:
        return &m_shininess;
    case kTransparencyEdit:
        return &m_transparency;
    default:
        return nullptr;
    }
}

void CDlgMaterialProp::syncSliderFromEdit(int editId)
{
    CSliderCtrl* slider = sliderOf(editId);
    if (!slider || !slider->GetSafeHwnd())
        return;
    double value = getDlgItemNumber(*this, editId);
    bool clamped = false;
    // A text such as "nan" reads as no number at all: it counts as 0, as other texts that are no
    // number do, and is replaced, so that OK never stores a value a scene file cannot hold.
    if (std::isnan(value) || value < 0)
        value = 0, clamped = true;
    else if (value > 1)
        value = 1, clamped = true;
    // The cast cuts off the fraction: 0.256 gives position 25. A typed 1.7 has become 1 by now and
    // gives 100.
    slider->SetPos(static_cast<int>(value * 100));
    // Written back only when clamped, so that typing is not disturbed. The write raises EN_CHANGE
    // again, but 0 and 1 are in range, so the nested call writes nothing and the chain ends.
    if (clamped)
        setDlgItemNumber(*this, editId, value);
}

BOOL CDlgMaterialProp::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (code == EN_CHANGE &&
        (id == kAmbientEdit || id == kShininessEdit || id == kTransparencyEdit))
    {
        syncSliderFromEdit(id);
        return TRUE;
    }
    if (code == STN_CLICKED && (id == kEmissiveSwatch || id == kSpecularSwatch))
    {
        if (id == kEmissiveSwatch)
            m_emissive = pickColor(m_emissive, this);
        else
            m_specular = pickColor(m_specular, this);
        Invalidate(TRUE);
        return TRUE;
    }
    if (id == IDHELP && code == BN_CLICKED)
    {
        showDialogHelp(kHelpTopicMaterial);
        return TRUE;
    }
    return CAcUiDialog::OnCommand(wParam, lParam);
}

void CDlgMaterialProp::OnHScroll(UINT code, UINT position, CWnd* scrollBar)
{
    int edit = 0;
    // MFC passes the attached member object itself, so comparing addresses tells which slider
    // moved; a null or other scroll bar leaves edit at 0.
    if (scrollBar == &m_ambient)
        edit = kAmbientEdit;
    else if (scrollBar == &m_shininess)
        edit = kShininessEdit;
    else if (scrollBar == &m_transparency)
        edit = kTransparencyEdit;
    // Position 50 is written as 0.5. The resulting EN_CHANGE sets the slider again, which sends no
    // WM_HSCROLL, so the two do not loop.
    if (edit)
        setDlgItemNumber(*this, edit, static_cast<CSliderCtrl*>(scrollBar)->GetPos() * 0.01);
    CAcUiDialog::OnHScroll(code, position, scrollBar);
}

void CDlgMaterialProp::OnPaint()
{
    CPaintDC dc(this);
    paintSwatch(*this, dc, &m_emissiveSwatch, m_emissive);
    paintSwatch(*this, dc, &m_specularSwatch, m_specular);
}

BOOL CDlgMaterialProp::OnHelpInfo(HELPINFO*)
{
    showDialogHelp(kHelpTopicMaterial);
    return TRUE;
}

void CDlgMaterialProp::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Until here the choices exist only in the controls and the two colour members, so Cancel
    // leaves m_material as it was.
    m_material.setAmbientIntensity(getDlgItemNumber(*this, kAmbientEdit));
    m_material.setShininess(getDlgItemNumber(*this, kShininessEdit));
    m_material.setTransparency(getDlgItemNumber(*this, kTransparencyEdit));
    m_material.setEmissiveColor(m_emissive);
    m_material.setSpecularColor(m_specular);
    CAcUiDialog::OnOK();
}
