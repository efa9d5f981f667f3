#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/ui/CRect.h"

// Fonts, brushes, cursors and the device context of the dialog model. A device context records
// what a window paints (colour fills); the backend that shows the window draws the record and
// measures text with its toolkit's fonts.

struct LOGFONT
{
    LONG lfHeight = -11; // negative: character height in pixels
    LONG lfWidth = 0;
    LONG lfWeight = FW_NORMAL;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    std::wstring lfFaceName;
};

struct HFONT__
{
    LOGFONT logFont;
};
using HFONT = HFONT__*;

// A font object; owns the font it creates.
class CFont
{
  public:
    CFont() = default;
    ~CFont();
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    BOOL CreateFontIndirect(const LOGFONT* logFont);
    BOOL DeleteObject();
    // Copies the font's description; 0 without a font.
    int GetLogFont(LOGFONT* logFont) const;
    HFONT GetSafeHandle() const { return m_hObject; }
    operator HFONT() const { return m_hObject; }

    // A wrapper for a font owned elsewhere, valid until the next call.
    static CFont* FromHandle(HFONT font);

  private:
    HFONT m_hObject = nullptr;
    bool m_owned = false;
};

// The description of `font` into `logFont`; the size copied, 0 for no font.
int GetObjectW(HFONT font, int size, LOGFONT* logFont);

// Brushes: only the stock null brush, which lets the parent's background show through.
struct HBRUSH__
{
    int stock;
};
using HBRUSH = HBRUSH__*;
inline constexpr int NULL_BRUSH = 5;
HBRUSH GetStockObject(int stock);

// Cursors: the shapes the model knows; a copy is a handle of its own, destroyed by its owner.
struct HCURSOR__
{
    int shape;
};
using HCURSOR = HCURSOR__*;
using HICON = HCURSOR;
inline constexpr int IDC_ARROW = 32512;
inline constexpr int IDC_IBEAM = 32513;
inline constexpr int IDC_HAND = 32649;
// The system cursor `shape` (instance null); null for an instance or a shape it does not hold.
HCURSOR LoadCursorW(HINSTANCE instance, int shape);
HICON CopyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);
// Makes `cursor` the pointer's shape and returns the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

class CWnd;

// A device context for painting or measuring in one window.
class CDC
{
  public:
    struct Fill
    {
        CRect rect;
        COLORREF color;
    };

    explicit CDC(HWND window = nullptr);
    virtual ~CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_textColor; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_bkMode; }
    // Selects a font for measuring; returns the previous one.
    CFont* SelectObject(CFont* font);
    // Fills `rect`, in the window's client coordinates, with `color`.
    void FillSolidRect(const RECT& rect, COLORREF color);
    // Width and height of `text` in the selected font (the window's font when none is).
    CSize GetTextExtent(std::wstring_view text) const;
    BOOL GetTextExtentPoint32W(const wchar_t* text, int length, SIZE* size) const;

    HWND window() const { return m_window; }

  protected:
    HWND m_window;
    CFont* m_font = nullptr;
    COLORREF m_textColor = 0;
    int m_bkMode = OPAQUE;
};

// The device context of one WM_PAINT: what it fills replaces the window's last painting.
class CPaintDC : public CDC
{
  public:
    explicit CPaintDC(CWnd* window);
};

// The device context of a window outside painting (measuring text).
class CClientDC : public CDC
{
  public:
    explicit CClientDC(CWnd* window);
};
