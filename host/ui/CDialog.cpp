/*
 * Runs a dialog either modally, as a top-level window this object owns, or as a child inside
 * another window. DoModal finds the template, builds the window, sends WM_INITDIALOG and hands
 * control to the backend until EndDialog sets m_ended and m_nModalResult. WindowProc and OnCommand
 * turn messages into the virtual OnInitDialog, OnOK and OnCancel. Values pass between controls and
 * members through UpdateData, which loads in OnInitDialog and saves in OnOK.
 */
#include "host/ui/CDialog.h"

#include "host/ui/AfxResources.h"
#include "host/ui/UiBackend.h"

extern HWND g_focusWindow;

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog()
{
    destroyOwnWindow();
}

// Acts only on a parentless window held by m_window. A window made by Create lies in its parent's
// tree and goes with that parent.
void CDialog::destroyOwnWindow()
{
    if (m_hWnd && !m_hWnd->parent && m_window.get() == m_hWnd)
    {
        destroyWindowTree(m_hWnd);
        m_window.reset();
    }
}

INT_PTR CDialog::DoModal()
{
    const DialogTemplate* dialogTemplate = AfxFindDialogTemplate(m_nIDTemplate);
    if (!dialogTemplate || m_hWnd)
        return -1;
    m_ended = false;
    m_nModalResult = -1;
    HWND owner = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
    const HWND previousFocus = g_focusWindow;
    createDialogWindow(*this, *dialogTemplate, nullptr, owner, m_window);
    // A nonzero answer from OnInitDialog asks for the default focus; an override that sets the
    // focus itself returns FALSE.
    if (SendMessage(WM_INITDIALOG))
    {
        // The dialog manager's initial focus: the first enabled control that takes it.
        for (const auto& child : m_hWnd->children)
            if ((child->style & WS_TABSTOP) && child->enabled && !g_focusWindow)
                FromHandle(child.get())->SetFocus();
    }
    // OnInitDialog may already have called EndDialog; the backend is then not entered and the
    // stored result is returned.
    if (!m_ended)
        AfxGetUiBackend().runModal(*this);
    const int result = m_nModalResult;
    destroyOwnWindow();
    g_focusWindow = previousFocus;
    return result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    const DialogTemplate* dialogTemplate = AfxFindDialogTemplate(templateId);
    if (!dialogTemplate || !parent || !parent->GetSafeHwnd() || m_hWnd)
        return FALSE;
    m_nIDTemplate = templateId;
    m_pParentWnd = parent;
    createDialogWindow(*this, *dialogTemplate, parent->GetSafeHwnd(), nullptr, m_window);
    SendMessage(WM_INITDIALOG);
    return TRUE;
}

// Only records the result and tells the backend. The window stays until DoModal destroys it, so a
// handler can still use its controls after this call.
void CDialog::EndDialog(int result)
{
    m_nModalResult = result;
    m_ended = true;
    if (m_hWnd)
        notifyWindowChanged(m_hWnd, WindowChange::kEnded);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    try
    {
        // Fail() throws out of the exchange, so values transferred before the failing one keep
        // their new contents.
        DoDataExchange(&dx);
    }
    catch (const CUserException&)
    {
        return FALSE;
    }
    return TRUE;
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    if (control)
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->GetSafeHwnd()), TRUE);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Message handlers come first; a command they handle does not reach OnOK or OnCancel.
    if (CWnd::OnCommand(wParam, lParam))
        return TRUE;
    if (HIWORD(wParam) != BN_CLICKED)
        return FALSE;
    if (LOWORD(wParam) == IDOK)
    {
        OnOK();
        return TRUE;
    }
    if (LOWORD(wParam) == IDCANCEL)
    {
        OnCancel();
        return TRUE;
    }
    return FALSE;
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return OnInitDialog();
    if (message == WM_NEXTDLGCTL && lParam)
    {
        HWND control = reinterpret_cast<HWND>(wParam);
        if (CWnd* target = FromHandle(control))
        {
            target->SetFocus();
            if (control->windowClass == WindowClass::kEdit)
            {
                control->selectionStart = 0;
                control->selectionEnd = static_cast<int>(control->text.size());
                notifyWindowChanged(control, WindowChange::kState);
            }
        }
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
