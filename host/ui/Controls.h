#pragma once
#include "host/ui/CWnd.h"

// The framework's control classes: thin objects over the state of their window, each operation
// the message the control's window procedure answers.

class CButton : public CWnd
{
  public:
    int GetCheck() const
    {
        return static_cast<int>(const_cast<CButton*>(this)->SendMessage(BM_GETCHECK));
    }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
};

class CEdit : public CWnd
{
  public:
    // Selects the characters from `start` to `end` (-1: to the end of the text).
    void SetSel(int start, int end);
    void GetSel(int& start, int& end) const;
};

class CStatic : public CWnd
{
};

class CComboBox : public CWnd
{
  public:
    int AddString(const wchar_t* text)
    {
        return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    }
    int GetCount() const
    {
        return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETCOUNT));
    }
    int GetCurSel() const
    {
        return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETCURSEL));
    }
    int SetCurSel(int index)
    {
        return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index)));
    }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
};

class CSliderCtrl : public CWnd
{
  public:
    void SetRange(int minimum, int maximum, BOOL redraw = FALSE)
    {
        SendMessage(TBM_SETRANGEMIN, FALSE, minimum);
        SendMessage(TBM_SETRANGEMAX, static_cast<WPARAM>(redraw), maximum);
    }
    int GetRangeMin() const
    {
        return static_cast<int>(const_cast<CSliderCtrl*>(this)->SendMessage(TBM_GETRANGEMIN));
    }
    int GetRangeMax() const
    {
        return static_cast<int>(const_cast<CSliderCtrl*>(this)->SendMessage(TBM_GETRANGEMAX));
    }
    int GetPos() const
    {
        return static_cast<int>(const_cast<CSliderCtrl*>(this)->SendMessage(TBM_GETPOS));
    }
    void SetPos(int position) { SendMessage(TBM_SETPOS, TRUE, position); }
};

class CSpinButtonCtrl : public CWnd
{
  public:
    void SetRange(short lower, short upper)
    {
        SendMessage(UDM_SETRANGE, 0,
                    MAKELPARAM(static_cast<WORD>(upper), static_cast<WORD>(lower)));
    }
    void GetRange(int& lower, int& upper) const;
    int GetPos() const
    {
        return static_cast<int>(const_cast<CSpinButtonCtrl*>(this)->SendMessage(UDM_GETPOS));
    }
    int SetPos(int position)
    {
        return static_cast<int>(
            SendMessage(UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(position), 0)));
    }
    // Copies up to `count` acceleration entries; returns how many the control has.
    UINT GetAccel(int count, UDACCEL* accel) const
    {
        return static_cast<UINT>(const_cast<CSpinButtonCtrl*>(this)->SendMessage(
            UDM_GETACCEL, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(accel)));
    }
    BOOL SetAccel(int count, const UDACCEL* accel)
    {
        return static_cast<BOOL>(
            SendMessage(UDM_SETACCEL, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(accel)));
    }
};

// The tab control: its items are the captions of the tabs.
class CTabCtrl : public CWnd
{
  public:
    // Inserts a tab with `caption` at `index` (at the end when beyond it); returns its index.
    int InsertItem(int index, const wchar_t* caption);
    int GetItemCount() const
    {
        return static_cast<int>(const_cast<CTabCtrl*>(this)->SendMessage(TCM_GETITEMCOUNT));
    }
    int GetCurSel() const
    {
        return static_cast<int>(const_cast<CTabCtrl*>(this)->SendMessage(TCM_GETCURSEL));
    }
    int SetCurSel(int index)
    {
        return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(index)));
    }
    // The area below the tabs in which the pages lie, in the parent's client coordinates.
    CRect displayArea() const;
};

// The host's tab control.
class CAdUiTab : public CTabCtrl
{
};

// A push button that shows a bitmap of the resource module.
class CAcUiBitmapButton : public CButton
{
  public:
    // Loads the button's bitmap, named by its template; FALSE when there is none.
    BOOL AutoLoad();
};

// A tool tip: texts shown when the pointer rests over a tool (a window).
class CToolTipCtrl : public CWnd
{
  public:
    ~CToolTipCtrl() override;
    BOOL Create(CWnd* parent, DWORD style = 0);
    BOOL AddTool(CWnd* owner, const wchar_t* text, LPCRECT rect, UINT id);
    void UpdateTipText(const wchar_t* text, CWnd* owner, UINT id);
    // The text of tool `id` of `owner`; empty when there is none.
    std::wstring toolText(HWND owner, UINT id) const;
    void RelayEvent(MSG* message);
    // Messages relayed since it was created.
    int relayedEvents() const { return m_relayed; }

  private:
    int m_relayed = 0;
};
