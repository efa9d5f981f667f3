#pragma once
#include "host/ui/CDialog.h"

inline constexpr DWORD CC_RGBINIT = 0x00000001;
inline constexpr DWORD CC_FULLOPEN = 0x00000002;

struct CHOOSECOLOR
{
    DWORD lStructSize = sizeof(CHOOSECOLOR);
    HWND hwndOwner = nullptr;
    COLORREF rgbResult = 0;
    DWORD Flags = 0;
};

// The standard colour dialog, shown by the current backend. With CC_RGBINIT it opens on the
// given colour; OK makes the chosen colour the result (GetColor).
class CColorDialog : public CDialog
{
  public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);

    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }

    CHOOSECOLOR m_cc;
};
