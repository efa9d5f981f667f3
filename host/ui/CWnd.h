#pragma once
#include <string>

#include "host/ui/CGdi.h"
#include "host/ui/HWND.h"

// A message as the framework hands it to PreTranslateMessage.
struct MSG
{
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

using LPRECT = RECT*;
using LPCRECT = const RECT*;

// CString of the framework: the module's wide strings.
using CString = std::wstring;

// The framework's window object. The window itself (HWND) holds the state; an object is attached
// to a window when it is created for it or subclasses it, and receives its messages through
// WindowProc, which dispatches them to the virtual handlers below. A handler that the class does
// not replace lets the default window procedure act (DefWindowProc), which carries the behaviour
// of each kind of control.
class CWnd
{
  public:
    CWnd() = default;
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }
    // The object attached to `window`; null for null.
    static CWnd* FromHandle(HWND window);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Attaches this object to an existing window: its messages come here from now on.
    BOOL SubclassWindow(HWND window);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    // Texts, state and geometry.
    void SetWindowText(const wchar_t* text);
    void SetWindowText(const std::wstring& text) { SetWindowText(text.c_str()); }
    CString GetWindowText() const;
    void GetWindowText(CString& text) const { text = GetWindowText(); }
    int GetWindowTextLength() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL ShowWindow(int showCommand);
    BOOL IsWindowVisible() const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    int GetDlgCtrlID() const;
    void GetWindowRect(LPRECT rect) const;
    void GetClientRect(LPRECT rect) const;
    void ScreenToClient(LPRECT rect) const;
    void ScreenToClient(POINT* point) const;
    void ClientToScreen(LPRECT rect) const;
    void ClientToScreen(POINT* point) const;
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
    void UpdateWindow();
    void RedrawWindow();
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;
    CWnd* GetParent() const;
    CWnd* GetDlgItem(int id) const;
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static CWnd* GetCapture();

    // Controls of this window by id.
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
    int GetDlgItemText(int id, CString& text) const;
    void SetDlgItemText(int id, const wchar_t* text);
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;

    // A message box owned by this window (the backend shows it): IDOK, IDCANCEL, IDYES or IDNO.
    int MessageBox(const wchar_t* text, const wchar_t* caption = nullptr, UINT type = MB_OK);

    // Called with every message before it is dispatched, for the windows the user acts on.
    virtual BOOL PreTranslateMessage(MSG* message);

    // The window procedure: dispatches to the handlers, the rest to DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default window procedure of the window's kind.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The message being handled, through the default window procedure.
    LRESULT Default();

  protected:
    // Called when an object attaches to a window that exists already.
    virtual void PreSubclassWindow() {}

    // Handlers. WM_COMMAND and WM_NOTIFY first offer the message to the control that sent it
    // (OnChildNotify: "reflected" messages); a handler returns TRUE when it took the message.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual void OnPaint();
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnHScroll(UINT code, UINT position, CWnd* scrollBar);
    virtual BOOL OnHelpInfo(HELPINFO* info);
    virtual HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT controlType);
    virtual BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    virtual void OnMouseMove(UINT flags, CPoint point);
    virtual void OnContextMenu(CWnd* window, CPoint point);

  private:
    struct Current
    {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    Current m_current{};
};

// Sends `message` to the object of `window`; 0 for no window.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Reports the notification `code` of `control` to its parent (WM_COMMAND).
void notifyParentCommand(HWND control, WORD code);

// A message box without owner window (the framework's AfxMessageBox).
int AfxMessageBox(const wchar_t* text, UINT type = MB_OK);
