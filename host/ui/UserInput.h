#pragma once
#include <string>

#include "host/ui/CWnd.h"

// What a user does to a dialog, as the messages a click or a keystroke raises in a window. Both
// backends go through these, so that a dialog reacts to a terminal answer exactly as to the same
// action in a window. Each returns false when the action cannot happen (no such control, disabled,
// a hidden page's control, an index out of range) and then sends nothing.

// The control `id` of `dialog` or of its visible child dialogs (tab pages, a file dialog's
// extension); with `label`, also the control whose own text or whose label (the static text
// before it) matches, ignoring case, "&" and a closing ":".
HWND findDialogControl(HWND dialog, const std::wstring& idOrLabel);
// Whether a user can reach `control` now: it and its ancestors visible and enabled.
bool isReachable(HWND control);

// Types `text` into an edit box, replacing its text (EN_CHANGE).
bool userTypeText(HWND edit, const std::wstring& text);
// A click: a check box toggles, a radio button becomes the checked one of its group, a push
// button reports BN_CLICKED, a static control with SS_NOTIFY reports STN_CLICKED.
bool userClick(HWND control);
// Brings a check box to `checked` (a click when it differs) or checks a radio button.
bool userSetCheck(HWND control, bool checked);
// Selects item `index` of a combo box (CBN_SELCHANGE), button `index` of the radio group that
// begins at `control`, or tab `index` of a tab control (userChooseTab).
bool userSelect(HWND control, int index);
// Drags a slider to `position` (WM_HSCROLL), or steps an up-down control there (its buddy's text
// follows).
bool userSlide(HWND control, int position);
// Steps an up-down control by its first acceleration step, up (true) or down.
bool userStep(HWND upDown, bool up);
// Asks for tab `index`: the tab control's parent hears TCN_SELCHANGING and may refuse; otherwise
// the tab changes and it hears TCN_SELCHANGE.
bool userChooseTab(HWND tab, int index);
// Enter, Escape and F1 in `dialog`: its OK or Cancel command, or WM_HELP from the focused control.
void userPressOk(HWND dialog);
void userPressCancel(HWND dialog);
void userPressHelp(HWND dialog);
// The pointer over `window` at `point` (client coordinates): the captured window, if any, hears
// the move; otherwise the window under the pointer hears WM_SETCURSOR, then WM_MOUSEMOVE.
void userMoveMouse(HWND window, CPoint point);
