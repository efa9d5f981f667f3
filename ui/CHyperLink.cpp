/*
 * Turns a static control into a clickable link and opens its address. PreSubclassWindow prepares
 * the font, size, cursor and tool tip once the control has a window; after that, messages the
 * parent passes back through OnChildNotify drive the colours and the click. A click goes to
 * openTarget, which tries the platform's opener first and then the registered web handler. Results
 * follow the ShellExecute convention throughout: above 32 is success, anything else is an error
 * code that openErrorText turns into words.
 */
#include "ui/CHyperLink.h"

#include "host/ui/WebHandler.h"
#include "host/win/DesktopExec.h"
#include "host/win/ShellOpen.h"
#include "host/win/WideText.h"

namespace
{
int openWithTheHost(const wchar_t* address, int show)
{
    // The returned HINSTANCE is no real handle but a number in pointer form, so it is converted
    // through intptr_t and compared with 32 by the callers.
    const HINSTANCE result = ShellExecuteW(nullptr, L"open", address, nullptr, nullptr, show);
    return static_cast<int>(reinterpret_cast<std::intptr_t>(result));
}

struct OpenError
{
    int code;
    const wchar_t* text;
};

// Codes at or below 32 that have a text of their own. The gaps are deliberate to the lookup: a
// code without a row, such as 7, gets the "Unknown Error (7) occurred." text.
const OpenError kOpenErrors[] = {
    {0, L"The operating system is out\nof memory or resources."},
    {2, L"The specified file was not found."},
    {3, L"The specified path was not found."},
    {5, L"The operating system denied\naccess to the specified file."},
    {8, L"There was not enough memory to complete the operation."},
    {11, L"The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
    {26, L"A sharing violation occurred. "},
    {27, L"The filename association is\nincomplete or invalid."},
    {28, L"The DDE transaction could not\nbe completed because the request timed out."},
    {29, L"The DDE transaction failed."},
    {30, L"The DDE transaction could not\nbe completed because other DDE transactions\nwere being "
         L"processed."},
    {31, L"There is no application associated\nwith the given filename extension."},
    {32, L"The specified dynamic-link library was not found."},
};

// Where the address goes in a desktop entry's command line: the first of its placeholders.
std::size_t placeholderAt(const std::string& exec)
{
    // npos is the largest size_t, so std::min prefers any real position to it. For "browser %u
    // --new" the result is 8; with no placeholder it stays npos, and substr(0, npos) in
    // handlerArguments then keeps the whole line.
    std::size_t best = std::string::npos;
    for (const char* placeholder : {"%u", "%U", "%f", "%F"})
        best = std::min(best, exec.find(placeholder));
    return best;
}
} // namespace

CHyperLink::ShellOpen CHyperLink::shellOpen = openWithTheHost;

CHyperLink::CHyperLink() : hoverColor(GetSysColor(COLOR_HIGHLIGHT)) {}

CHyperLink::~CHyperLink()
{
    if (m_handCursor)
        DestroyCursor(m_handCursor);
}

// Before the window exists only the address is stored, and PreSubclassWindow picks it up later.
// Afterwards the size and the tip are brought up to date here; the visible text stays as it is.
void CHyperLink::setTarget(const CString& target)
{
    m_target = target;
    if (GetSafeHwnd())
    {
        fitToText();
        m_toolTip.UpdateTipText(m_target.c_str(), this, 1);
    }
}

void CHyperLink::markVisited(bool visited)
{
    m_isVisited = visited;
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

// Address and caption stand in for each other: an empty address takes the caption, and an empty
// caption shows the address. The font must be made before fitToText, which measures with it.
void CHyperLink::PreSubclassWindow()
{
    // Without SS_NOTIFY a static control reports no clicks and lets the mouse messages pass to its
    // parent.
    ModifyStyle(0, SS_NOTIFY);
    const CString text = GetWindowText();
    if (m_target.empty())
        m_target = text;
    if (text.empty())
        SetWindowText(m_target);
    LOGFONT font;
    if (CFont* current = GetFont())
        current->GetLogFont(&font);
    font.lfUnderline = underlined ? 1 : 0;
    // A font object can hold one handle at a time, so the old one is released before the new one
    // is created.
    m_underlineFont.DeleteObject();
    m_underlineFont.CreateFontIndirect(&font);
    SetFont(&m_underlineFont, TRUE);
    fitToText();
    loadHandCursor();
    m_toolTip.Create(this, 0);
    CRect client;
    GetClientRect(&client);
    m_toolTip.AddTool(this, m_target.c_str(), &client, 1);
    CStatic::PreSubclassWindow();
}

// Shrinks or grows the window to the extent of its caption, so that only the text itself reacts to
// the mouse. The alignment style decides which edge stays in place: the centre, the right or the
// left.
void CHyperLink::fitToText()
{
    if (!GetSafeHwnd() || !fitsText)
        return;
    CRect rect;
    GetWindowRect(&rect);
    // GetWindowRect gives screen coordinates, while SetWindowPos expects a child's position
    // relative to its parent's client area.
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&rect);
    CClientDC dc(this);
    dc.SelectObject(&m_underlineFont);
    const CSize extent = dc.GetTextExtent(GetWindowText());
    const DWORD style = GetStyle();
    if (style & SS_CENTERIMAGE)
    {
        // Half the spare height goes from each side: a box 30 high with text 16 high loses 7 at
        // the top and 7 at the bottom. An odd remainder is rounded, so the box may end one pixel
        // larger than the text.
        const LONG shrink = (rect.Height() - extent.cy) / 2;
        rect.top += shrink;
        rect.bottom -= shrink;
    }
    else
        rect.bottom = rect.top + extent.cy;
    if (style & SS_CENTER)
    {
        const LONG shrink = (rect.Width() - extent.cx) / 2;
        rect.left += shrink;
        rect.right -= shrink;
    }
    else if (style & SS_RIGHT)
        rect.left = rect.right - extent.cx;
    else
        rect.right = rect.left + extent.cx;
    SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER);
}

// The link keeps a copy of the shared system cursor, which is why the destructor may destroy it.
// Further calls keep the first copy.
void CHyperLink::loadHandCursor()
{
    // The platform's own pointing hand.
    if (!m_handCursor)
        m_handCursor = CopyIcon(LoadCursorW(nullptr, IDC_HAND));
}

BOOL CHyperLink::PreTranslateMessage(MSG* message)
{
    // The tool tip sees the mouse only through the messages relayed here, before they are
    // dispatched.
    m_toolTip.RelayEvent(message);
    return CStatic::PreTranslateMessage(message);
}

BOOL CHyperLink::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // WM_COMMAND and WM_CTLCOLORSTATIC are sent to the parent window; this override handles them
    // in the control itself. Returning TRUE marks them as handled.
    if (message == WM_COMMAND && HIWORD(wParam) == STN_CLICKED)
    {
        onClicked();
        return TRUE;
    }
    if (message == WM_CTLCOLORSTATIC)
    {
        CDC* dc = reinterpret_cast<CDC*>(wParam);
        // Hovering wins over visited, and visited over the plain link colour.
        dc->SetTextColor(m_isHovering ? hoverColor : m_isVisited ? visitedColor : linkColor);
        dc->SetBkMode(TRANSPARENT);
        // The null brush with the transparent mode leaves the parent's background showing behind
        // the text.
        if (result)
            *result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        return TRUE;
    }
    return CStatic::OnChildNotify(message, wParam, lParam, result);
}

BOOL CHyperLink::OnSetCursor(CWnd*, UINT, UINT)
{
    if (!m_handCursor)
        return FALSE;
    SetCursor(m_handCursor);
    return TRUE;
}

void CHyperLink::redrawNow()
{
    Invalidate(TRUE);
    UpdateWindow();
}

// The first move over the link starts the hover state and captures the mouse. Without the capture
// the moves outside the window would go elsewhere and the hover colour would stay; with it, the
// first point outside the client area ends both.
void CHyperLink::OnMouseMove(UINT, CPoint point)
{
    Default();
    if (m_isHovering)
    {
        CRect client;
        GetClientRect(&client);
        if (!client.PtInRect(point))
        {
            m_isHovering = false;
            ReleaseCapture();
            redrawNow();
        }
        return;
    }
    m_isHovering = true;
    redrawNow();
    SetCapture();
}

void CHyperLink::onClicked()
{
    const int result = openTarget(m_target.c_str(), SW_SHOW);
    m_isVisited = result > 32;
    if (m_isVisited)
        markVisited(true);
    else
    {
        MessageBeep(MB_ICONEXCLAMATION);
        showOpenError(result);
    }
}

std::vector<std::string> CHyperLink::handlerArguments(const std::string& exec,
                                                      const std::string& address)
{
    // Cut at the placeholder, the rest of the line goes; the address then comes last.
    return desktopExecArguments(exec.substr(0, placeholderAt(exec)), address);
}

// The second attempt runs only after the first has failed. If no handler is registered, or its
// command line yields no arguments, the first attempt's code is returned, so that the message
// explains the original failure.
int CHyperLink::openTarget(const wchar_t* address, int show)
{
    const int result = shellOpen(address, show);
    if (result > 32)
        return result;
    // The program registered for web pages, started directly with the address as its argument:
    // never through a shell, so that no text of the address is taken for a command.
    std::string exec;
    LONG error = 0;
    if (!readDefaultWebHandlerExec(exec, error))
        return result;
    // A null address is passed on as an empty string, since wideToUtf8 takes text.
    const std::vector<std::string> arguments =
        handlerArguments(exec, wideToUtf8(address ? address : L""));
    if (arguments.empty())
        return result;
    return startProgram(arguments);
}

std::wstring CHyperLink::openErrorText(int code)
{
    for (const OpenError& error : kOpenErrors)
        if (error.code == code)
            return error.text;
    return L"Unknown Error (" + std::to_wstring(code) + L") occurred.";
}

void CHyperLink::showOpenError(int code)
{
    const std::wstring message = L"Unable to open hyperlink:\n\n" + openErrorText(code);
    AfxMessageBox(message.c_str(), MB_ICONEXCLAMATION);
}
