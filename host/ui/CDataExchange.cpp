/*
 * Moves values between a dialog's controls and its variables; m_bSaveAndValidate chooses the
 * direction, true reading the controls and false filling them. Trouble is reported by Fail(),
 * which throws, so code after it does not run.
 */
#include "host/ui/CDataExchange.h"

void CDataExchange::Fail()
{
    throw CUserException();
}

namespace
{
HWND controlOf(CDataExchange* dx, int id)
{
    HWND dialog = dx && dx->m_pDlgWnd ? dx->m_pDlgWnd->GetSafeHwnd() : nullptr;
    HWND control = dialog ? dialog->child(id) : nullptr;
    if (!control)
        dx->Fail();
    return control;
}

} // namespace

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    HWND control = controlOf(dx, id);
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(SendMessageW(control, BM_GETCHECK));
    else
        SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(value));
}

void DDX_Radio(CDataExchange* dx, int id, int& index)
{
    HWND first = controlOf(dx, id);
    if (first->windowClass != WindowClass::kRadioButton)
        dx->Fail();
    const std::vector<HWND> group = radioGroupFrom(first);
    if (dx->m_bSaveAndValidate)
    {
        // Stays -1 when no button is checked; were several checked, the last would win.
        index = -1;
        for (std::size_t i = 0; i < group.size(); ++i)
            if (SendMessageW(group[i], BM_GETCHECK) == BST_CHECKED)
                index = static_cast<int>(i);
        return;
    }
    // An index outside the group, such as -1, unchecks every button.
    for (std::size_t i = 0; i < group.size(); ++i)
        SendMessageW(group[i], BM_SETCHECK,
                     static_cast<int>(i) == index ? BST_CHECKED : BST_UNCHECKED);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    // Once attached, later exchanges in either direction leave the control alone.
    if (control.GetSafeHwnd())
        return;
    if (!control.SubclassWindow(controlOf(dx, id)))
        dx->Fail();
}
