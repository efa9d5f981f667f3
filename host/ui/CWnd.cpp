/*
 * Runs windows as plain in-memory records: the HWND holds the state and the attached CWnd object
 * supplies the behaviour. SendMessageW passes a message to that object's WindowProc, which picks a
 * virtual handler; whatever the handler declines, or forwards through Default, ends in
 * DefWindowProc, where the state of the control kinds is read and changed. Changes are stored
 * first and announced through notifyWindowChanged afterwards, so a listener finds the new values.
 * Focus and capture are globals shared by all windows. An object has to be attached before its
 * state calls have any effect; without a window they yield zero, empty or null values.
 */
#include "host/ui/CWnd.h"

#include <algorithm>
#include <climits>
#include <cwctype>

#include "host/ui/MessageBoxW.h"
#include "host/ui/UiBackend.h"

extern HWND g_focusWindow;
extern HWND g_captureWindow;

namespace
{
bool isButtonClass(WindowClass kind)
{
    // Only these kinds answer BM_GETCHECK and BM_SETCHECK; for others the check messages change
    // nothing and read as 0.
    return kind == WindowClass::kCheckBox || kind == WindowClass::kRadioButton ||
           kind == WindowClass::kPushButton || kind == WindowClass::kBitmapButton;
}

int clampTo(int value, int low, int high)
{
    // std::clamp requires low <= high, while a control may hold its range reversed. With bounds 10
    // and 0 the value 12 still becomes 10.
    if (low > high)
        std::swap(low, high);
    return std::clamp(value, low, high);
}

// Integer text as the dialog manager reads it: blanks, an optional sign, decimal digits, blanks.
bool parseDialogInteger(const std::wstring& text, bool isSigned, long long& value)
{
    std::size_t at = 0;
    while (at < text.size() && std::iswspace(text[at]))
        ++at;
    bool negative = false;
    // In unsigned reading a sign is not consumed, so "-5" fails below for want of a digit.
    if (isSigned && at < text.size() && (text[at] == L'-' || text[at] == L'+'))
        negative = text[at++] == L'-';
    const std::size_t digits = at;
    value = 0;
    while (at < text.size() && text[at] >= L'0' && text[at] <= L'9')
    {
        value = value * 10 + (text[at++] - L'0');
        // Tested after every digit, so the sum can never overflow long long however long the text
        // is: 4294967295 passes, 4294967296 is refused.
        if (value > 0xFFFFFFFFLL)
            return false;
    }
    // Empty text, blanks alone or a lone sign are not a number.
    if (at == digits)
        return false;
    while (at < text.size() && std::iswspace(text[at]))
        ++at;
    // Anything but blanks after the digits spoils the whole text: "12 " is 12, "12 a" is refused.
    if (at != text.size())
        return false;
    if (negative)
        value = -value;
    // The signed limits are tested after the sign is applied, so -2147483648 passes and 2147483648
    // does not.
    return isSigned ? value >= INT_MIN && value <= INT_MAX : true;
}
void followBuddy(HWND upDown)
{
    long long value = 0;
    std::wstring digits;
    // Collects only the leading number, since the parser would reject a text with a unit: "12 mm"
    // gives "12". A minus counts only as the first character, so "1-2" gives "1", and a leading
    // blank ends the scan with nothing.
    for (wchar_t c : upDown->buddy->text)
    {
        if (!(c >= L'0' && c <= L'9') && !(digits.empty() && c == L'-'))
            break;
        digits += c;
    }
    // A text without a usable number leaves the position as it was, and nothing is announced.
    if (!parseDialogInteger(digits, true, value))
        return;
    const int low = std::min(upDown->rangeMin, upDown->rangeMax);
    const int high = std::max(upDown->rangeMin, upDown->rangeMax);
    // The clamp works on long long against int bounds, so the narrowing loses nothing. With range
    // 0 to 100 a buddy text of "250" gives position 100, while the text itself stays "250".
    upDown->position = static_cast<int>(std::clamp<long long>(value, low, high));
    notifyWindowChanged(upDown, WindowChange::kState);
}
} // namespace

CWnd::~CWnd()
{
    // Another object may have subclassed the window since; then its attachment must stay
    // untouched.
    if (m_hWnd && m_hWnd->object == this)
        UnsubclassWindow();
}

CWnd* CWnd::FromHandle(HWND window)
{
    return window ? window->object : nullptr;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A window without an object answers every message with 0. Otherwise the call is virtual, so a
    // derived WindowProc sees the message first.
    if (!window || !window->object)
        return 0;
    return window->object->WindowProc(message, wParam, lParam);
}

void notifyParentCommand(HWND control, WORD code)
{
    if (!control || !control->parent)
        return;
    // The control's id goes in the low word and the code in the high word. The handle in lParam is
    // what OnCommand uses to reflect the message to its sender.
    SendMessageW(control->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(control->id), code),
                 reinterpret_cast<LPARAM>(control));
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::SubclassWindow(HWND window)
{
    // One object serves one window at a time: it must be detached before it can take another.
    if (!window || m_hWnd)
        return FALSE;
    m_hWnd = window;
    // This replaces the object attached before, but that one keeps its m_hWnd. Hence the detaching
    // code compares window->object with this.
    window->object = this;
    // Called once both links are set, so an override can already send messages to the window.
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    if (!parent || !parent->m_hWnd)
        return FALSE;
    // When the lookup finds no child, SubclassWindow refuses the null handle and the result is
    // FALSE.
    return SubclassWindow(parent->m_hWnd->child(static_cast<int>(id)));
}

HWND CWnd::UnsubclassWindow()
{
    HWND window = m_hWnd;
    // The window falls back to the object it owns, so it goes on answering messages after a
    // subclassing object leaves.
    if (window && window->object == this)
        window->object = window->ownObject.get();
    // Cleared even when another object holds the window by now, so this one can be attached again.
    m_hWnd = nullptr;
    return window;
}

void CWnd::SetWindowText(const wchar_t* text)
{
    // Sent as a message rather than written directly, so overrides see it and DefWindowProc can
    // move the selection, update an up-down control and report EN_CHANGE.
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L""));
}

CString CWnd::GetWindowText() const
{
    return m_hWnd ? m_hWnd->text : CString();
}

int CWnd::GetWindowTextLength() const
{
    return m_hWnd ? static_cast<int>(m_hWnd->text.size()) : 0;
}

BOOL CWnd::EnableWindow(BOOL enable)
{
    if (!m_hWnd)
        return FALSE;
    // The result tells the state before the call: TRUE when the window was disabled.
    const bool wasDisabled = !m_hWnd->enabled;
    if (m_hWnd->enabled != (enable != FALSE))
    {
        m_hWnd->enabled = enable != FALSE;
        // A disabled window cannot keep the focus. It is dropped before the notification, so a
        // listener already sees no focus.
        if (!m_hWnd->enabled && g_focusWindow == m_hWnd)
            g_focusWindow = nullptr;
        notifyWindowChanged(m_hWnd, WindowChange::kEnabled);
    }
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const
{
    return m_hWnd && m_hWnd->enabled;
}

BOOL CWnd::ShowWindow(int showCommand)
{
    if (!m_hWnd)
        return FALSE;
    // Returns the window's own former flag, without regard to its parents; IsWindowVisible is the
    // one that looks at those.
    const bool wasVisible = m_hWnd->visible;
    if (wasVisible != (showCommand != SW_HIDE))
    {
        m_hWnd->visible = showCommand != SW_HIDE;
        notifyWindowChanged(m_hWnd, WindowChange::kVisible);
    }
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const
{
    // A window shows only if every ancestor does too, so one hidden parent makes the answer FALSE.
    for (HWND w = m_hWnd; w; w = w->parent)
        if (!w->visible)
            return FALSE;
    return m_hWnd != nullptr;
}

DWORD CWnd::GetStyle() const
{
    return m_hWnd ? m_hWnd->style : 0;
}

DWORD CWnd::GetExStyle() const
{
    return m_hWnd ? m_hWnd->exStyle : 0;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT)
{
    if (!m_hWnd)
        return FALSE;
    // Bits are removed before others are added, so a bit named in both ends up set: style 0x5,
    // remove 0x4, add 0x6 gives 0x7.
    const DWORD style = (m_hWnd->style & ~remove) | add;
    if (style == m_hWnd->style)
        return FALSE;
    m_hWnd->style = style;
    notifyWindowChanged(m_hWnd, WindowChange::kStyle);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT)
{
    if (!m_hWnd)
        return FALSE;
    const DWORD style = (m_hWnd->exStyle & ~remove) | add;
    // FALSE also means that nothing changed, and then no notification goes out.
    if (style == m_hWnd->exStyle)
        return FALSE;
    m_hWnd->exStyle = style;
    notifyWindowChanged(m_hWnd, WindowChange::kStyle);
    return TRUE;
}

int CWnd::GetDlgCtrlID() const
{
    return m_hWnd ? m_hWnd->id : 0;
}

void CWnd::GetWindowRect(LPRECT rect) const
{
    if (!rect)
        return;
    if (!m_hWnd)
    {
        *rect = RECT{};
        return;
    }
    // The position comes from screenOrigin; the stored rectangle gives only the size.
    const CPoint origin = m_hWnd->screenOrigin();
    *rect = CRect(origin.x, origin.y, origin.x + m_hWnd->rect.Width(),
                  origin.y + m_hWnd->rect.Height());
}

void CWnd::GetClientRect(LPRECT rect) const
{
    // The client area is as large as the window, with no border taken off. That is why the
    // coordinate conversions below can use the window's own screen origin.
    if (rect)
        *rect = m_hWnd ? CRect(0, 0, m_hWnd->rect.Width(), m_hWnd->rect.Height()) : CRect();
}

void CWnd::ScreenToClient(POINT* point) const
{
    if (!point || !m_hWnd)
        return;
    const CPoint origin = m_hWnd->screenOrigin();
    point->x -= origin.x;
    point->y -= origin.y;
}

void CWnd::ScreenToClient(LPRECT rect) const
{
    if (!rect || !m_hWnd)
        return;
    const CPoint origin = m_hWnd->screenOrigin();
    static_cast<CRect*>(rect)->OffsetRect(-origin.x, -origin.y);
}

void CWnd::ClientToScreen(POINT* point) const
{
    if (!point || !m_hWnd)
        return;
    const CPoint origin = m_hWnd->screenOrigin();
    point->x += origin.x;
    point->y += origin.y;
}

void CWnd::ClientToScreen(LPRECT rect) const
{
    if (!rect || !m_hWnd)
        return;
    const CPoint origin = m_hWnd->screenOrigin();
    static_cast<CRect*>(rect)->OffsetRect(origin.x, origin.y);
}

BOOL CWnd::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT flags)
{
    if (!m_hWnd)
        return FALSE;
    CRect rect = m_hWnd->rect;
    // Moving keeps the size and must come before resizing, which measures from the new corner. A
    // rectangle (10, 10, 50, 30) sent to 100, 20 with size 60 by 40 becomes (100, 20, 160, 60).
    if (!(flags & SWP_NOMOVE))
        rect = CRect(x, y, x + rect.Width(), y + rect.Height());
    if (!(flags & SWP_NOSIZE))
        rect.right = rect.left + std::max(0, cx), rect.bottom = rect.top + std::max(0, cy);
    // An unchanged rectangle counts as success but causes neither a notification nor WM_SIZE.
    if (rect == m_hWnd->rect)
        return TRUE;
    // Compared before the new rectangle is stored, as the old size is gone afterwards.
    const bool resized =
        rect.Width() != m_hWnd->rect.Width() || rect.Height() != m_hWnd->rect.Height();
    m_hWnd->rect = rect;
    notifyWindowChanged(m_hWnd, WindowChange::kGeometry);
    // Sent after the rectangle is stored, so an OnSize handler that calls GetClientRect gets the
    // new size. A mere move sends nothing.
    if (resized)
        SendMessage(WM_SIZE, SIZE_RESTORED,
                    MAKELPARAM(static_cast<WORD>(rect.Width()), static_cast<WORD>(rect.Height())));
    return TRUE;
}

void CWnd::MoveWindow(LPCRECT rect, BOOL)
{
    if (rect)
        SetWindowPos(nullptr, rect->left, rect->top, rect->right - rect->left,
                     rect->bottom - rect->top, SWP_NOZORDER);
}

void CWnd::Invalidate(BOOL)
{
    InvalidateRect(nullptr);
}

void CWnd::InvalidateRect(LPCRECT, BOOL)
{
    if (!m_hWnd)
        return;
    // The rectangle plays no part: each call counts as one invalidation of the window.
    ++m_hWnd->invalidations;
    notifyWindowChanged(m_hWnd, WindowChange::kInvalidated);
}

void CWnd::UpdateWindow()
{
    // WM_PAINT is sent at once, whether or not anything was invalidated before.
    if (m_hWnd)
        SendMessage(WM_PAINT);
}

void CWnd::RedrawWindow()
{
    Invalidate();
    UpdateWindow();
}

void CWnd::SetFont(CFont* font, BOOL redraw)
{
    // The redraw flag travels in lParam, whose low word DefWindowProc tests to decide on an
    // invalidation. A null font stores a null handle.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->GetSafeHandle() : nullptr),
                redraw);
}

CFont* CWnd::GetFont() const
{
    return CFont::FromHandle(
        reinterpret_cast<HFONT>(const_cast<CWnd*>(this)->SendMessage(WM_GETFONT)));
}

CWnd* CWnd::GetParent() const
{
    return m_hWnd ? FromHandle(m_hWnd->parent) : nullptr;
}

CWnd* CWnd::GetDlgItem(int id) const
{
    // Null both when no child has the id and when the child has no object attached.
    return m_hWnd ? FromHandle(m_hWnd->child(id)) : nullptr;
}

CWnd* CWnd::SetFocus()
{
    HWND previous = g_focusWindow;
    if (!m_hWnd || previous == m_hWnd)
        return FromHandle(previous);
    // Set before either notification, so both the losing and the gaining window's listeners find
    // the new focus through GetFocus.
    g_focusWindow = m_hWnd;
    if (previous)
        notifyWindowChanged(previous, WindowChange::kFocus);
    notifyWindowChanged(m_hWnd, WindowChange::kFocus);
    return FromHandle(previous);
}

CWnd* CWnd::GetFocus()
{
    return FromHandle(g_focusWindow);
}

CWnd* CWnd::SetCapture()
{
    HWND previous = g_captureWindow;
    // An object without a window releases the capture here, because its null handle is stored.
    g_captureWindow = m_hWnd;
    if (m_hWnd)
        notifyWindowChanged(m_hWnd, WindowChange::kCapture);
    return FromHandle(previous);
}

CWnd* CWnd::GetCapture()
{
    return FromHandle(g_captureWindow);
}

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const
{
    // Cleared first, so every failing path reports failure. A result of 0 alone does not tell "0"
    // from unreadable text; only this flag does.
    if (translated)
        *translated = FALSE;
    const CWnd* item = GetDlgItem(id);
    long long value = 0;
    if (!item || !parseDialogInteger(item->GetWindowText(), isSigned != FALSE, value))
        return 0;
    if (translated)
        *translated = TRUE;
    // A negative number comes back as its unsigned pattern: "-1" gives 0xFFFFFFFF, which the
    // caller casts to int.
    return static_cast<UINT>(value);
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned)
{
    // The same bits print differently: 0xFFFFFFFF becomes "-1" when signed and "4294967295" when
    // not.
    const std::wstring text =
        isSigned ? std::to_wstring(static_cast<int>(value)) : std::to_wstring(value);
    SetDlgItemText(id, text.c_str());
}

int CWnd::GetDlgItemText(int id, CString& text) const
{
    const CWnd* item = GetDlgItem(id);
    // A missing control empties the caller's text rather than leaving the old one.
    text = item ? item->GetWindowText() : CString();
    return static_cast<int>(text.size());
}

void CWnd::SetDlgItemText(int id, const wchar_t* text)
{
    if (CWnd* item = GetDlgItem(id))
        item->SetWindowText(text);
}

void CWnd::CheckDlgButton(int id, UINT check)
{
    if (CWnd* item = GetDlgItem(id))
        item->SendMessage(BM_SETCHECK, check);
}

UINT CWnd::IsDlgButtonChecked(int id) const
{
    CWnd* item = GetDlgItem(id);
    return item ? static_cast<UINT>(item->SendMessage(BM_GETCHECK)) : 0;
}

int CWnd::MessageBox(const wchar_t* text, const wchar_t* caption, UINT type)
{
    return MessageBoxW(m_hWnd, text, caption ? caption : L"Lumora", type);
}

int AfxMessageBox(const wchar_t* text, UINT type)
{
    return MessageBoxW(nullptr, text, L"Lumora", type);
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A handler may send this window further messages, and each nested call overwrites m_current.
    // Restoring it on the way out lets an OnSize that first sets the window's text still call
    // Default for WM_SIZE.
    const Current saved = m_current;
    m_current = {message, wParam, lParam};
    LRESULT result = 0;
    // Handlers without a result count as having handled the message, since their base versions
    // call Default themselves. Those returning BOOL decide, and FALSE leads to DefWindowProc
    // below.
    bool handled = true;
    switch (message)
    {
    case WM_COMMAND:
        handled = OnCommand(wParam, lParam) != FALSE;
        break;
    case WM_NOTIFY:
        handled = OnNotify(wParam, lParam, &result) != FALSE;
        break;
    case WM_PAINT:
        OnPaint();
        break;
    case WM_SIZE:
        OnSize(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)),
               HIWORD(static_cast<std::uintptr_t>(lParam)));
        break;
    case WM_HSCROLL:
        OnHScroll(LOWORD(wParam), HIWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)));
        break;
    case WM_HELP:
        handled = OnHelpInfo(reinterpret_cast<HELPINFO*>(lParam)) != FALSE;
        result = handled ? TRUE : 0;
        break;
    case WM_CTLCOLORSTATIC:
    {
        HWND control = reinterpret_cast<HWND>(lParam);
        CDC* dc = reinterpret_cast<CDC*>(wParam);
        // The control itself is asked first, and its answer is already in result. Only when it
        // declines does this window's OnCtlColor choose the brush.
        if (control && control->object &&
            control->object->OnChildNotify(message, wParam, lParam, &result))
            break;
        result = reinterpret_cast<LRESULT>(OnCtlColor(dc, FromHandle(control), 6));
        break;
    }
    case WM_SETCURSOR:
        handled = OnSetCursor(FromHandle(reinterpret_cast<HWND>(wParam)),
                              LOWORD(static_cast<std::uintptr_t>(lParam)),
                              HIWORD(static_cast<std::uintptr_t>(lParam))) != FALSE;
        result = handled ? TRUE : 0;
        break;
    case WM_MOUSEMOVE:
        // The words are sign-extended, so a point left of or above the window stays negative:
        // 0xFFFB becomes -5, not 65531.
        OnMouseMove(static_cast<UINT>(wParam),
                    CPoint(static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                           static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)))));
        break;
    case WM_CONTEXTMENU:
        OnContextMenu(FromHandle(reinterpret_cast<HWND>(wParam)), CPoint());
        break;
    default:
        handled = false;
    }
    if (!handled)
        result = DefWindowProc(message, wParam, lParam);
    m_current = saved;
    return result;
}

LRESULT CWnd::Default()
{
    // Passes on the message as it arrived, even if the handler changed its arguments. Outside a
    // handler the stored message is all zeros, which DefWindowProc answers with 0.
    return DefWindowProc(m_current.message, m_current.wParam, m_current.lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    HWND control = reinterpret_cast<HWND>(lParam);
    // Reflected only to direct children; a command with a null handle goes no further. The result
    // pointer is null here, unlike for WM_NOTIFY, so an OnChildNotify override must not write
    // through it unchecked.
    if (control && control->object && control->parent == m_hWnd)
        return control->object->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr);
    return FALSE;
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // lParam must point to a structure that starts with an NMHDR, because the sender is read from
    // it. A null header is declined.
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->hwndFrom && header->hwndFrom->object)
        return header->hwndFrom->object->OnChildNotify(WM_NOTIFY, wParam, lParam, result);
    return FALSE;
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*)
{
    return FALSE;
}

void CWnd::OnPaint()
{
    Default();
}

void CWnd::OnSize(UINT, int, int)
{
    Default();
}

void CWnd::OnHScroll(UINT, UINT, CWnd*)
{
    Default();
}

BOOL CWnd::OnHelpInfo(HELPINFO*)
{
    // Declining makes DefWindowProc pass the request to the parent, so help climbs until some
    // window takes it.
    return FALSE;
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT)
{
    return nullptr;
}

BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    // Declining lets DefWindowProc ask the parents and then choose the cursor by window kind.
    return FALSE;
}

void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}

void CWnd::OnContextMenu(CWnd*, CPoint)
{
    Default();
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND w = m_hWnd;
    if (!w)
        return 0;
    switch (message)
    {
    case WM_SETTEXT:
    {
        const wchar_t* text = reinterpret_cast<const wchar_t*>(lParam);
        w->text = text ? text : L"";
        // The old selection could lie beyond the new text, so both ends move to its end.
        w->selectionStart = w->selectionEnd = static_cast<int>(w->text.size());
        notifyWindowChanged(w, WindowChange::kText);
        // An up-down control whose buddy this is shows the buddy's number.
        if (w->windowClass == WindowClass::kEdit && w->parent)
            for (const auto& sibling : w->parent->children)
                if (sibling->windowClass == WindowClass::kUpDown && sibling->buddy == w)
                    followBuddy(sibling.get());
        // An edit box reports every change of its text, also one the program made.
        if (w->windowClass == WindowClass::kEdit)
            notifyParentCommand(w, EN_CHANGE);
        return TRUE;
    }
    case WM_SETFONT:
        w->font = reinterpret_cast<HFONT>(wParam);
        notifyWindowChanged(w, WindowChange::kFont);
        if (LOWORD(static_cast<std::uintptr_t>(lParam)))
            Invalidate();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(w->font);
    case WM_HELP:
        // A child hands the request for help on to its parent.
        return w->parent ? SendMessageW(w->parent, message, wParam, lParam) : FALSE;
    case WM_SETCURSOR:
        // The parent may claim the cursor first. If none does, the calls unwind from the outermost
        // window inwards and each sets its own cursor, so the innermost wins: a dialog sets the
        // arrow, then its edit box the I-beam.
        if (w->parent && SendMessageW(w->parent, message, wParam, lParam))
            return TRUE;
        SetCursor(
            LoadCursorW(nullptr, w->windowClass == WindowClass::kEdit ? IDC_IBEAM : IDC_ARROW));
        return FALSE;
    case BM_GETCHECK:
        return isButtonClass(w->windowClass) ? w->check : 0;
    case BM_SETCHECK:
        // Setting the same state again is silent. A change is announced to listeners only; the
        // parent gets no WM_COMMAND.
        if (isButtonClass(w->windowClass) && w->check != static_cast<int>(wParam))
        {
            w->check = static_cast<int>(wParam);
            notifyWindowChanged(w, WindowChange::kState);
        }
        return 0;
    case CB_ADDSTRING:
    {
        const wchar_t* text = reinterpret_cast<const wchar_t*>(lParam);
        w->items.emplace_back(text ? text : L"");
        notifyWindowChanged(w, WindowChange::kState);
        // Entries go at the end without sorting, so the new index is the count less one.
        return static_cast<LRESULT>(w->items.size() - 1);
    }
    case CB_RESETCONTENT:
        w->items.clear();
        // -1 stands for no selection; the former index would point into an empty list.
        w->selection = -1;
        notifyWindowChanged(w, WindowChange::kState);
        return 0;
    case CB_GETCOUNT:
    case TCM_GETITEMCOUNT:
        return static_cast<LRESULT>(w->items.size());
    case CB_GETCURSEL:
    case TCM_GETCURSEL:
        return w->selection;
    case CB_SETCURSEL:
    case TCM_SETCURSEL:
    {
        const int index = static_cast<int>(wParam);
        const int previous = w->selection;
        // An index out of range, -1 included, clears the selection and returns CB_ERR.
        const bool valid = index >= 0 && index < static_cast<int>(w->items.size());
        w->selection = valid ? index : -1;
        if (w->selection != previous)
            notifyWindowChanged(w, WindowChange::kState);
        // The two controls answer differently: going from 0 to 2, a combo box returns 2, the new
        // index, and a tab control returns 0, the previous one.
        return valid ? (message == CB_SETCURSEL ? index : previous) : CB_ERR;
    }
    case TBM_GETPOS:
    case UDM_GETPOS:
        return w->position;
    case TBM_SETPOS:
        // A slider takes the whole lParam as its position, where the up-down control below reads
        // only 16 bits.
        w->position = clampTo(static_cast<int>(lParam), w->rangeMin, w->rangeMax);
        notifyWindowChanged(w, WindowChange::kState);
        return 0;
    case UDM_SETPOS:
    {
        const int previous = w->position;
        // Only the signed low word counts, and it is read before clamping: 70000 arrives as 4464.
        w->position = clampTo(static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                              w->rangeMin, w->rangeMax);
        notifyWindowChanged(w, WindowChange::kState);
        return previous;
    }
    case TBM_SETRANGEMIN:
        w->rangeMin = static_cast<int>(lParam);
        // Only the new bound is applied, so the order of the range messages matters.
        // CSliderCtrl::SetRange sends the minimum first: position 20 rises to 60 when the minimum
        // becomes 60.
        w->position = std::max(w->position, w->rangeMin);
        notifyWindowChanged(w, WindowChange::kState);
        return 0;
    case TBM_SETRANGEMAX:
        w->rangeMax = static_cast<int>(lParam);
        w->position = std::min(w->position, w->rangeMax);
        notifyWindowChanged(w, WindowChange::kState);
        return 0;
    case TBM_GETRANGEMIN:
        return w->rangeMin;
    case TBM_GETRANGEMAX:
        return w->rangeMax;
    case UDM_SETRANGE:
        // The upper bound in the low word, the lower in the high word.
        w->rangeMax = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)));
        // Both bounds are signed 16-bit values, so 0xFFF6 means -10. They are stored as given,
        // even reversed.
        w->rangeMin = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)));
        w->position = clampTo(w->position, w->rangeMin, w->rangeMax);
        // The buddy's number overrides the clamped position, if it can be read, so a value cut by
        // a narrower range returns when the range widens again.
        if (w->buddy)
            followBuddy(w);
        notifyWindowChanged(w, WindowChange::kState);
        return 0;
    case UDM_GETRANGE:
        // Packed as UDM_SETRANGE expects it; the receiver must sign-extend both words, as
        // CSpinButtonCtrl::GetRange does.
        return MAKELPARAM(static_cast<WORD>(w->rangeMax), static_cast<WORD>(w->rangeMin));
    case UDM_GETACCEL:
    {
        UDACCEL* accel = reinterpret_cast<UDACCEL*>(lParam);
        // Copies no more than the caller has room for, but returns the full count. A null buffer
        // copies nothing and so asks just for the size.
        const std::size_t count = std::min<std::size_t>(wParam, w->accel.size());
        for (std::size_t i = 0; accel && i < count; ++i)
            accel[i] = w->accel[i];
        return static_cast<LRESULT>(w->accel.size());
    }
    case UDM_SETACCEL:
    {
        const UDACCEL* accel = reinterpret_cast<const UDACCEL*>(lParam);
        // An empty table is refused and the present one stays; otherwise the new entries replace
        // all of the old.
        if (!accel || wParam == 0)
            return FALSE;
        w->accel.assign(accel, accel + wParam);
        return TRUE;
    }
    default:
        return 0;
    }
}
