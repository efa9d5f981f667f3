/*
 * Shows the geometry settings on a tab page and writes them back in two stages. OnInitDialog puts
 * the numbers straight into their edit boxes and the radio and check states into int members for
 * the exchange. The preset button opens a popup menu, and presetScale turns its command into a
 * scale factor that goes only into the edit box. ExchangeData with a true argument first reads and
 * tests the three numbers and then stores all the settings together.
 */
#include "ui/CDlgGeometry.h"

#include "host/ui/AfxResources.h"
#include "host/ui/CMenu.h"
#include "prefs/LumoraPreferences.h"
#include "prefs/SettingsTable.h"
#include "ui/DialogControlIds.h"
#include "ui/DialogFunctions.h"

namespace
{
using namespace GeometryPageIds;
constexpr UINT kPresetMenu = 19010;

struct Preset
{
    UINT command;
    double scale;
};
constexpr Preset kPresetScales[] = {
    {32771, 1000}, {32772, 1},    {32773, 100},   {32774, 10},
    {32775, 0.1},  {32776, 0.01}, {32777, 0.001},
};
} // namespace

// Searches the table for the command: 32775 sets scale to 0.1 and returns true. For a command that
// is not found, scale is left untouched.
bool CDlgGeometry::presetScale(UINT command, double& scale)
{
    for (const Preset& preset : kPresetScales)
        if (preset.command == command)
        {
            scale = preset.scale;
            return true;
        }
    return false;
}

void CDlgGeometry::DoDataExchange(CDataExchange* dx)
{
    CAcUiTabChildDialog::DoDataExchange(dx);
    DDX_Control(dx, kCreaseSpin, m_creaseSpin);
    DDX_Control(dx, kPresets, m_presets);
    DDX_Radio(dx, kWorldCoordinates, m_transformation);
    DDX_Check(dx, kFlipYZ, m_flipYZ);
    DDX_Check(dx, kExportLines, m_exportLines);
    DDX_Check(dx, kExportFills, m_exportFills);
    DDX_Check(dx, kExportText, m_exportText);
}

BOOL CDlgGeometry::OnInitDialog()
{
    CAcUiTabChildDialog::OnInitDialog();
    m_presets.AutoLoad();
    const LumoraPreferences& prefs = *LumoraPreferences::getInstance();
    setDlgItemNumber(*this, kCreaseAngle,
                     settingValue(settingInfo(SettingKey::kCreaseAngle), prefs).number);
    m_creaseSpin.SetRange(0, 180);
    // Holding an arrow always steps by one degree.
    UDACCEL accel;
    // GetAccel keeps the entry's time; SetAccel then replaces the whole table with this single
    // entry, so no later, faster entry remains.
    m_creaseSpin.GetAccel(1, &accel);
    accel.nInc = 1;
    m_creaseSpin.SetAccel(1, &accel);
    m_flipYZ = prefs.flipYZ() ? 1 : 0;
    m_transformation = prefs.transformationType();
    m_exportLines = prefs.exportLines() ? 1 : 0;
    m_exportFills = prefs.exportFills() ? 1 : 0;
    m_exportText = prefs.exportText() ? 1 : 0;
    setDlgItemNumber(*this, kScaleFactor, prefs.scaleFactor());
    SetDlgItemInt(kDecimalPlaces, static_cast<UINT>(prefs.decimalPlaces()), TRUE);
    DisplayData();
    return TRUE;
}

BOOL CDlgGeometry::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kPresets && HIWORD(wParam) == BN_CLICKED)
    {
        showPresetMenu();
        return TRUE;
    }
    return CAcUiTabChildDialog::OnCommand(wParam, lParam);
}

void CDlgGeometry::showPresetMenu()
{
    HINSTANCE module = AfxFindResourceHandle(kPresetMenu, RT_MENU);
    HMENU loaded = module ? LoadMenuW(module, kPresetMenu) : nullptr;
    if (!loaded)
        return;
    CMenu menu;
    // From here menu owns the handle and popup is part of it, so DestroyMenu has to come after the
    // last use of popup.
    menu.Attach(loaded);
    // A menu resource loads as a bar, which cannot be shown as a popup; its first submenu can.
    if (CMenu* popup = menu.GetSubMenu(0))
    {
        CRect button;
        m_presets.GetWindowRect(&button);
        // TPM_RETURNCMD makes the call return the chosen command instead of sending WM_COMMAND. A
        // dismissed menu returns 0, which matches no preset, so the edit box keeps its text.
        const UINT command = static_cast<UINT>(popup->TrackPopupMenu(
            TPM_RETURNCMD | TPM_NONOTIFY, button.right, button.top, &m_presets));
        double scale = 0;
        if (presetScale(command, scale))
            setDlgItemNumber(*this, kScaleFactor, scale);
    }
    menu.DestroyMenu();
}

BOOL CDlgGeometry::refuse(const wchar_t* text, int id)
{
    MessageBox(text, L"Invalid input", MB_ICONINFORMATION);
    if (CWnd* control = GetDlgItem(id))
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->GetSafeHwnd()), TRUE);
    return 0;
}

BOOL CDlgGeometry::ExchangeData(BOOL saveAndValidate)
{
    if (!saveAndValidate)
        return UpdateData(FALSE);
    if (!UpdateData(TRUE))
        return 0;
    // A text that is no number reads as 0; "nan" and "inf" read as what they say and are refused.
    const SettingInfo& angleSetting = settingInfo(SettingKey::kCreaseAngle);
    const double angle = getDlgItemNumber(*this, kCreaseAngle);
    if (!settingAccepts(angleSetting, {angle, L""}))
        return refuse(angleSetting.message, kCreaseAngle);
    const SettingInfo& scaleSetting = settingInfo(SettingKey::kScaleFactor);
    const double scale = getDlgItemNumber(*this, kScaleFactor);
    if (!settingAccepts(scaleSetting, {scale, L""}))
        return refuse(scaleSetting.message, kScaleFactor);
    const SettingInfo& decimalsSetting = settingInfo(SettingKey::kDecimalPlaces);
    BOOL translated = FALSE;
    // Unlike the two numbers above, an empty or non-numeric text is refused through translated
    // instead of counting as 0.
    const int decimals = static_cast<int>(GetDlgItemInt(kDecimalPlaces, &translated, TRUE));
    if (!translated || !settingAccepts(decimalsSetting, {static_cast<double>(decimals), L""}))
        return refuse(decimalsSetting.message, kDecimalPlaces);

    // New tests belong above this line, since a refusal after it would leave some settings already
    // stored.
    LumoraPreferences& prefs = *LumoraPreferences::getInstance();
    storeSetting(angleSetting, prefs, {angle, L""});
    prefs.setDecimalPlaces(decimals);
    prefs.setFlipYZ(m_flipYZ != 0);
    prefs.setScaleFactor(scale);
    prefs.setTransformationType(
        static_cast<LumoraPreferences::TransformationType>(m_transformation));
    prefs.setExportLines(m_exportLines != 0);
    prefs.setExportFills(m_exportFills != 0);
    prefs.setExportText(m_exportText != 0);
    return 1;
}
