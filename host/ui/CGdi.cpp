/*
 * Implements fonts, cursors and device contexts without a real graphics system. Handles are
 * pointers to small structs: fonts and copied cursors live on the heap, while the stock brush and
 * system cursors are statics that must not be deleted. A device context keeps its drawing state
 * and appends fills to its window's painting list, which the backend draws later. Text is measured
 * by the backend, in the font that fontOf picks.
 */
#include "host/ui/CGdi.h"

#include "host/ui/CWnd.h"
#include "host/ui/UiBackend.h"

namespace
{
HCURSOR__ g_arrow{IDC_ARROW};
HCURSOR__ g_ibeam{IDC_IBEAM};
HCURSOR__ g_hand{IDC_HAND};
HCURSOR g_current = &g_arrow;
HBRUSH__ g_nullBrush{NULL_BRUSH};

// The selected font wins, then the nearest font found going up from the window through its
// parents, then a default LOGFONT. A null window goes straight to that default.
const LOGFONT& fontOf(HWND window, const CFont* selected)
{
    static const LOGFONT kSystemFont;
    if (selected && selected->GetSafeHandle())
        return selected->GetSafeHandle()->logFont;
    for (HWND__* w = window; w; w = w->parent)
        if (w->font)
            return w->font->logFont;
    return kSystemFont;
}
} // namespace

CFont::~CFont()
{
    DeleteObject();
}

// Refuses while a font is held; call DeleteObject first to replace it.
BOOL CFont::CreateFontIndirect(const LOGFONT* logFont)
{
    if (!logFont || m_hObject)
        return FALSE;
    m_hObject = new HFONT__{*logFont};
    m_owned = true;
    return TRUE;
}

BOOL CFont::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // A wrapped font belongs to someone else, so it is only let go.
    if (m_owned)
        delete m_hObject;
    m_hObject = nullptr;
    m_owned = false;
    return TRUE;
}

int CFont::GetLogFont(LOGFONT* logFont) const
{
    return GetObjectW(m_hObject, sizeof(LOGFONT), logFont);
}

// One static wrapper serves all callers, so a second call changes what an earlier returned pointer
// refers to. It is marked as not owning, which keeps DeleteObject and the destructor from deleting
// the font.
CFont* CFont::FromHandle(HFONT font)
{
    static CFont wrapper;
    wrapper.m_owned = false;
    wrapper.m_hObject = font;
    return font ? &wrapper : nullptr;
}

int GetObjectW(HFONT font, int size, LOGFONT* logFont)
{
    if (!font || !logFont || size < static_cast<int>(sizeof(LOGFONT)))
        return 0;
    *logFont = font->logFont;
    return sizeof(LOGFONT);
}

HBRUSH GetStockObject(int stock)
{
    return stock == NULL_BRUSH ? &g_nullBrush : nullptr;
}

HCURSOR LoadCursorW(HINSTANCE instance, int shape)
{
    if (instance)
        return nullptr;
    switch (shape)
    {
    case IDC_ARROW:
        return &g_arrow;
    case IDC_IBEAM:
        return &g_ibeam;
    case IDC_HAND:
        return &g_hand;
    default:
        return nullptr;
    }
}

HICON CopyIcon(HICON icon)
{
    return icon ? new HCURSOR__{icon->shape} : nullptr;
}

BOOL DestroyCursor(HCURSOR cursor)
{
    // The system cursors are statics, so only copies made by CopyIcon may reach the delete below.
    if (!cursor || cursor == &g_arrow || cursor == &g_ibeam || cursor == &g_hand)
        return FALSE;
    // Falls back to the arrow so that GetCursor does not return a deleted handle.
    if (g_current == cursor)
        g_current = &g_arrow;
    delete cursor;
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR previous = g_current;
    // Null selects the arrow, so g_current is never null.
    g_current = cursor ? cursor : &g_arrow;
    return previous;
}

HCURSOR GetCursor()
{
    return g_current;
}

CDC::CDC(HWND window) : m_window(window) {}

COLORREF CDC::SetTextColor(COLORREF color)
{
    const COLORREF previous = m_textColor;
    m_textColor = color;
    return previous;
}

int CDC::SetBkMode(int mode)
{
    const int previous = m_bkMode;
    m_bkMode = mode;
    return previous;
}

CFont* CDC::SelectObject(CFont* font)
{
    CFont* previous = m_font;
    m_font = font;
    return previous;
}

void CDC::FillSolidRect(const RECT& rect, COLORREF color)
{
    if (m_window)
        m_window->painting.push_back({CRect(rect), color});
}

CSize CDC::GetTextExtent(std::wstring_view text) const
{
    const SIZE size = AfxGetUiBackend().textExtent(fontOf(m_window, m_font), text);
    return {size.cx, size.cy};
}

BOOL CDC::GetTextExtentPoint32W(const wchar_t* text, int length, SIZE* size) const
{
    if (!text || length < 0 || !size)
        return FALSE;
    *size = GetTextExtent(std::wstring_view(text, static_cast<std::size_t>(length)));
    return TRUE;
}

CPaintDC::CPaintDC(CWnd* window) : CDC(window ? window->GetSafeHwnd() : nullptr)
{
    // Each paint starts with an empty record; without this the fills of earlier paints would pile
    // up.
    if (m_window)
        m_window->painting.clear();
}

CClientDC::CClientDC(CWnd* window) : CDC(window ? window->GetSafeHwnd() : nullptr) {}
