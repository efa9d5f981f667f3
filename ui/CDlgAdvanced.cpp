/*
 * Edits a few preferences on a tab page and holds the two swatch colours in m_sky and m_ground
 * while the page is open. OnInitDialog loads those colours and the check boxes, OnCommand changes
 * a colour on a click, and OnPaint draws what the members hold. Nothing goes back to the
 * preferences until ExchangeData is called with a true argument.
 */
#include "ui/CDlgAdvanced.h"

#include "prefs/LumoraPreferences.h"
#include "ui/DialogControlIds.h"
#include "ui/DialogFunctions.h"

namespace
{
using namespace AdvancedPageIds;

bool isChecked(const CButton& button)
{
    return button.GetCheck() == BST_CHECKED;
}
} // namespace

void CDlgAdvanced::DoDataExchange(CDataExchange* dx)
{
    CAcUiTabChildDialog::DoDataExchange(dx);
    DDX_Control(dx, kReuseMaterial, m_reuseMaterial);
    DDX_Control(dx, kBackground, m_background);
    DDX_Control(dx, kDefaultViewpoint, m_defaultViewpoint);
    DDX_Control(dx, kSkySwatch, m_skySwatch);
    DDX_Control(dx, kGroundSwatch, m_groundSwatch);
    DDX_Check(dx, kHyperlinks, m_hyperlinks);
}

BOOL CDlgAdvanced::OnInitDialog()
{
    CAcUiTabChildDialog::OnInitDialog();
    const LumoraPreferences& prefs = *LumoraPreferences::getInstance();
    m_ground = prefs.groundColor();
    m_sky = prefs.skyColor();
    m_background.SetCheck(prefs.isBackgroundEnabled() ? BST_CHECKED : BST_UNCHECKED);
    m_defaultViewpoint.SetCheck(prefs.saveDefaultViewpoint() ? BST_CHECKED : BST_UNCHECKED);
    m_reuseMaterial.SetCheck(prefs.reuseMaterial() ? BST_CHECKED : BST_UNCHECKED);
    // The base call above has already run one exchange with the old m_hyperlinks, so a value
    // assigned here needs a further one to reach its check box.
    m_hyperlinks = prefs.includeHyperlinkInfo() ? 1 : 0;
    DisplayData();
    return TRUE;
}

BOOL CDlgAdvanced::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // STN_CLICKED is 0, a code that buttons and menus send too, so the control ids must be tested
    // as well.
    if (HIWORD(wParam) == STN_CLICKED &&
        (LOWORD(wParam) == kGroundSwatch || LOWORD(wParam) == kSkySwatch))
    {
        if (LOWORD(wParam) == kGroundSwatch)
            m_ground = pickColor(m_ground, this);
        else
            m_sky = pickColor(m_sky, this);
        Invalidate(TRUE);
        return TRUE;
    }
    return CAcUiTabChildDialog::OnCommand(wParam, lParam);
}

void CDlgAdvanced::OnPaint()
{
    // Constructing CPaintDC validates the update region; without it Windows would keep sending
    // WM_PAINT.
    CPaintDC dc(this);
    paintSwatch(*this, dc, &m_skySwatch, m_sky);
    paintSwatch(*this, dc, &m_groundSwatch, m_ground);
}

BOOL CDlgAdvanced::ExchangeData(BOOL saveAndValidate)
{
    if (!saveAndValidate)
        return UpdateData(FALSE);
    if (!UpdateData(TRUE))
        return 0;
    LumoraPreferences& prefs = *LumoraPreferences::getInstance();
    prefs.setIsBackgroundEnabled(isChecked(m_background));
    prefs.setSaveDefaultViewpoint(isChecked(m_defaultViewpoint));
    prefs.setReuseMaterial(isChecked(m_reuseMaterial));
    if (isChecked(m_background))
    {
        prefs.setGroundColor(m_ground);
        prefs.setSkyColor(m_sky);
    }
    prefs.setIncludeHyperlinkInfo(m_hyperlinks != 0);
    return 1;
}
