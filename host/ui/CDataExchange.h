#pragma once
#include "host/ui/CWnd.h"

// Data exchange between a dialog's controls and the values bound to them. Saving
// (m_bSaveAndValidate) reads the controls into the values, loading writes the values into the
// controls. Fail() ends the exchange: UpdateData then returns FALSE.
class CDataExchange
{
  public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog)
    {
    }

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    [[noreturn]] void Fail();
};

// The exception that Fail() throws and UpdateData catches.
struct CUserException
{
};

// Check box `id` and an int: 0 unchecked, 1 checked.
void DDX_Check(CDataExchange* dx, int id, int& value);
// The radio group that begins with button `id` (it and the radio buttons after it up to the next
// control that starts a group) and the index of its checked button, -1 for none.
void DDX_Radio(CDataExchange* dx, int id, int& index);
// Binds `control` to the dialog's control `id` (subclassing it) the first time.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
