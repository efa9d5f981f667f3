/*
 * Converts between the units on the page and those of the settings, and checks the three numbers
 * before it saves. The preset menu only writes a number into the scale field, so a preset goes
 * through the same check as a typed value. ExchangeData reads and tests everything first, and
 * refuse hands back the 0 that tells the caller that the page did not pass.
 */
#include "ui/CDlgGeometry.h"

#include <cmath>

#include "host/ge/AcGeTol.h"
#include "host/ui/AfxResources.h"
#include "host/ui/CMenu.h"
#include "prefs/LumoraPreferences.h"
#include "ui/DialogFunctions.h"

namespace
{
constexpr int kCreaseAngle = 19023;
constexpr int kCreaseSpin = 19025;
constexpr int kScaleFactor = 19032;
constexpr int kPresets = 19040;
constexpr int kDecimalPlaces = 19033;
constexpr int kFlipYZ = 19030;
constexpr int kTransformation = 19035;
constexpr UINT kPresetMenu = 19010;
constexpr double kPi = 3.141592653589793;

struct Preset
{
    UINT command;
    double scale;
};
// Pairs each menu command with its factor; the ids do not follow the size of the factors, so the
// scale cannot be computed from the id.
constexpr Preset kPresetScales[] = {
    {32771, 1000}, {32772, 1},    {32773, 100},   {32774, 10},
    {32775, 0.1},  {32776, 0.01}, {32777, 0.001},
};
} // namespace

bool CDlgGeometry::presetScale(UINT command, double& scale)
{
    for (const Preset& preset : kPresetScales)
        if (preset.command == command)
        {
            scale = preset.scale;
            return true;
        }
    // `scale` is left untouched when the command is unknown.
    return false;
}

void CDlgGeometry::DoDataExchange(CDataExchange* dx)
{
    CAcUiTabChildDialog::DoDataExchange(dx);
    DDX_Control(dx, kCreaseSpin, m_creaseSpin);
    DDX_Control(dx, kPresets, m_presets);
    DDX_Radio(dx, kTransformation, m_transformation);
    DDX_Check(dx, kFlipYZ, m_flipYZ);
}

BOOL CDlgGeometry::OnInitDialog()
{
    CAcUiTabChildDialog::OnInitDialog();
    m_presets.AutoLoad();
    const LumoraPreferences& prefs = *LumoraPreferences::getInstance();
    // The setting is in radians: a stored 0.5236 is shown as about 30.
    setDlgItemNumber(*this, kCreaseAngle, prefs.creaseAngle() * 180 / kPi);
    m_creaseSpin.SetRange(0, 180);
    // Holding an arrow always steps by one degree.
    UDACCEL accel;
    // Reading the entry first keeps its delay, and only the step is replaced. With a single entry
    // there is no later stage at which the step could grow.
    m_creaseSpin.GetAccel(1, &accel);
    accel.nInc = 1;
    m_creaseSpin.SetAccel(1, &accel);
    m_flipYZ = prefs.flipYZ() ? 1 : 0;
    m_transformation = prefs.transformationType();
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
    // Finds the module that really holds the menu, as it need not be the program itself.
    HINSTANCE module = AfxFindResourceHandle(kPresetMenu, RT_MENU);
    HMENU loaded = module ? LoadMenuW(module, kPresetMenu) : nullptr;
    if (!loaded)
        return;
    CMenu menu;
    menu.Attach(loaded);
    if (CMenu* popup = menu.GetSubMenu(0))
    {
        CRect button;
        m_presets.GetWindowRect(&button);
        // TPM_RETURNCMD makes the call wait and return the chosen command instead of sending it to
        // a window. Closing the menu without a choice gives 0, which is no preset, so the scale
        // field keeps its text.
        const UINT command = static_cast<UINT>(popup->TrackPopupMenu(
            TPM_RETURNCMD | TPM_NONOTIFY, button.right, button.top, &m_presets));
        double scale = 0;
        if (presetScale(command, scale))
            setDlgItemNumber(*this, kScaleFactor, scale);
    }
    // Frees the loaded menu together with its popup, which is why it comes after the last use of
    // `popup`.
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
    const double angle = getDlgItemNumber(*this, kCreaseAngle);
    // Both ends are valid, so 0 and 180 pass.
    if (angle < 0 || angle > 180)
        return refuse(L"Invalid crease angle. Possible range is 0-180 degrees.", kCreaseAngle);
    const double scale = getDlgItemNumber(*this, kScaleFactor);
    // A scale within the point tolerance of zero counts as zero, whatever its sign; the second
    // test catches the larger negative values.
    if (std::fabs(scale) <= AcGeContext::gTol.equalPoint() || scale < 0)
        return refuse(L"Invalid scale factor. Scale factor must be greater than 0.", kScaleFactor);
    BOOL translated = FALSE;
    // Read as a signed number, so that "-1" arrives as -1 and fails the range test.
    const int decimals = static_cast<int>(GetDlgItemInt(kDecimalPlaces, &translated, TRUE));
    if (!translated || decimals < 0 || decimals > 16)
        return refuse(L"Invalid precision. Allowed range is between 0-16.", kDecimalPlaces);

    // From here on nothing can be refused, so the settings change together or not at all.
    LumoraPreferences& prefs = *LumoraPreferences::getInstance();
    // Back to radians: 90 degrees are stored as about 1.5708.
    prefs.setCreaseAngle(angle * kPi / 180);
    prefs.setDecimalPlaces(decimals);
    prefs.setFlipYZ(m_flipYZ != 0);
    prefs.setScaleFactor(scale);
    prefs.setTransformationType(
        static_cast<LumoraPreferences::TransformationType>(m_transformation));
    return 1;
}
