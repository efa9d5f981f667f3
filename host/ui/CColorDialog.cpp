/*
 * Runs the backend's colour chooser with m_cc as both input and result; cancelling leaves
 * rgbResult as it was.
 */
#include "host/ui/CColorDialog.h"

#include "host/ui/UiBackend.h"

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) : CDialog(0, parent)
{
    m_cc.rgbResult = initial;
    m_cc.Flags = flags;
    m_cc.hwndOwner = parent ? parent->GetSafeHwnd() : nullptr;
}

INT_PTR CColorDialog::DoModal()
{
    COLORREF color = (m_cc.Flags & CC_RGBINIT) ? m_cc.rgbResult : 0;
    if (!AfxGetUiBackend().chooseColor(m_cc.hwndOwner, color))
        return IDCANCEL;
    // Only the low 24 bits, the red, green and blue bytes, are kept.
    m_cc.rgbResult = color & 0xFFFFFF;
    return IDOK;
}
