/*
 * Turns one user action into the messages a dialog expects. An action first checks that the
 * control can be reached and has a fitting class, then changes the control's state by message, and
 * last notifies the parent, so that a handler reading the control finds the new value. Setting a
 * check or choosing a radio button by index ends in userClick, choosing a tab through userSelect
 * in userChooseTab, and stepping an up-down control in userSlide, so the rules of each action live
 * in one place.
 */
#include "host/ui/UserInput.h"

#include <algorithm>

#include "host/win/CaseFold.h"

namespace
{
// Brings a label and the text searched for to one form, so that "&Browse...", "Browse:" and
// "browse" compare equal. Trailing colons, spaces and full stops go in any mixture, leading spaces
// too. A text of only such characters becomes empty, and an empty label matches no control in
// findInWindow.
std::wstring normalisedLabel(const std::wstring& text)
{
    std::wstring label;
    for (wchar_t c : text)
        if (c != L'&')
            label += hostFoldCase(c);
    while (!label.empty() && (label.back() == L':' || label.back() == L' ' || label.back() == L'.'))
        label.pop_back();
    while (!label.empty() && label.front() == L' ')
        label.erase(label.begin());
    return label;
}

bool isInteger(const std::wstring& text, int& value)
{
    // Six characters, the sign included, keep the sum at 999999 or less, so it cannot overflow an
    // int. Longer digit strings are no integer here, and findDialogControl then looks them up as a
    // label.
    if (text.empty() || text.size() > 6)
        return false;
    value = 0;
    std::size_t at = 0;
    const bool negative = text[0] == L'-';
    if (negative)
        ++at;
    // A lone "-" is no number.
    if (at == text.size())
        return false;
    for (; at < text.size(); ++at)
    {
        if (text[at] < L'0' || text[at] > L'9')
            return false;
        value = value * 10 + (text[at] - L'0');
    }
    if (negative)
        value = -value;
    return true;
}

// Searches depth first in child order and returns the first match, so of two controls with the
// same label the earlier one is found. Hidden child dialogs are passed over, which keeps the pages
// of a tab dialog that are not showing out of the search. An empty label means a search by id
// only.
HWND findInWindow(HWND dialog, int id, const std::wstring& label)
{
    // The last ordinary control passed, which may be the static text labelling the next one.
    // Tooltips and child dialogs do not replace it, so a label still counts for the control that
    // follows them.
    HWND previous = nullptr;
    for (const auto& child : dialog->children)
    {
        HWND candidate = child.get();
        if (candidate->windowClass == WindowClass::kToolTip)
            continue;
        if (candidate->windowClass == WindowClass::kDialog)
        {
            if (candidate->visible)
                if (HWND found = findInWindow(candidate, id, label))
                    return found;
            continue;
        }
        // IDC_STATIC is shared by texts that name no control, so it cannot identify one.
        if (candidate->id == id && id != IDC_STATIC)
            return candidate;
        if (!label.empty() && candidate->id != IDC_STATIC)
        {
            const bool labelled = previous && previous->id == IDC_STATIC &&
                                  previous->windowClass == WindowClass::kText &&
                                  normalisedLabel(previous->text) == label;
            // An edit box's text is its content, not a name: a box that happens to contain "Scale"
            // must not be taken for the control labelled so. It is found by the static text before
            // it.
            if (labelled || (candidate->windowClass != WindowClass::kEdit &&
                             normalisedLabel(candidate->text) == label))
                return candidate;
        }
        previous = candidate;
    }
    return nullptr;
}

void sendNotify(HWND control, UINT code, LRESULT* result)
{
    // Lives on the stack, which is enough because SendMessageW returns only after the parent has
    // handled it; a handler must not keep the pointer.
    NMHDR header;
    header.hwndFrom = control;
    header.idFrom = static_cast<std::uintptr_t>(control->id);
    header.code = code;
    const LRESULT answer =
        SendMessageW(control->parent, WM_NOTIFY, static_cast<WPARAM>(control->id),
                     reinterpret_cast<LPARAM>(&header));
    if (result)
        *result = answer;
}

void focus(HWND control)
{
    if (CWnd* object = CWnd::FromHandle(control))
        object->SetFocus();
}

// The radio group `button` belongs to.
std::vector<HWND> radioGroupOf(HWND button)
{
    // Looks for the button that opens the group by walking the siblings up to `button`. A radio
    // button with WS_GROUP starts a new group, and so does the first one after a control of
    // another kind. With A (WS_GROUP), B, C (WS_GROUP), D and `button` D, `first` goes A, A, C, C,
    // so the group is read from C.
    HWND first = button;
    for (const auto& child : button->parent->children)
    {
        HWND candidate = child.get();
        if (candidate->windowClass == WindowClass::kRadioButton &&
            (candidate->style & WS_GROUP || first == nullptr))
            first = candidate;
        if (candidate->windowClass != WindowClass::kRadioButton)
            first = nullptr;
        if (candidate == button)
            break;
    }
    return radioGroupFrom(first ? first : button);
}

HWND dialogCommandTarget(HWND dialog)
{
    return dialog;
}
} // namespace

HWND findDialogControl(HWND dialog, const std::wstring& idOrLabel)
{
    if (!dialog)
        return nullptr;
    int id = 0;
    // Text that reads as an integer is looked up as an id only, never as a label.
    if (isInteger(idOrLabel, id))
        return findInWindow(dialog, id, L"");
    return findInWindow(dialog, 0, normalisedLabel(idOrLabel));
}

bool isReachable(HWND control)
{
    // Checking the ancestors is what rules out a control on a hidden page or in a disabled dialog,
    // although its own flags are still set.
    for (HWND w = control; w; w = w->parent)
        if (!w->visible || !w->enabled)
            return false;
    return control != nullptr;
}

bool userTypeText(HWND edit, const std::wstring& text)
{
    if (!isReachable(edit) || edit->windowClass != WindowClass::kEdit)
        return false;
    focus(edit);
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    return true;
}

bool userClick(HWND control)
{
    if (!isReachable(control))
        return false;
    // The control's object sees the press before any state changes, as it would from a message
    // loop. Its result is not used, so the click goes on whatever it returns.
    MSG down{control, WM_LBUTTONDOWN, 0, 0};
    if (CWnd* object = CWnd::FromHandle(control))
        object->PreTranslateMessage(&down);
    switch (control->windowClass)
    {
    case WindowClass::kCheckBox:
        focus(control);
        // A state other than BST_CHECKED becomes checked. The state is set before BN_CLICKED goes
        // out, since the handler may read it.
        SendMessageW(control, BM_SETCHECK,
                     control->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        notifyParentCommand(control, BN_CLICKED);
        return true;
    case WindowClass::kRadioButton:
        focus(control);
        // The whole group is updated before the parent hears of the click, so a handler finds one
        // button checked, not two.
        for (HWND member : radioGroupOf(control))
            SendMessageW(member, BM_SETCHECK, member == control ? BST_CHECKED : BST_UNCHECKED);
        notifyParentCommand(control, BN_CLICKED);
        return true;
    case WindowClass::kPushButton:
    case WindowClass::kBitmapButton:
        focus(control);
        notifyParentCommand(control, BN_CLICKED);
        return true;
    case WindowClass::kText:
    case WindowClass::kSwatch:
        // Without SS_NOTIFY a static control reports no clicks, so the action counts as
        // impossible.
        if (!(control->style & SS_NOTIFY))
            return false;
        notifyParentCommand(control, STN_CLICKED);
        return true;
    default:
        return false;
    }
}

bool userSetCheck(HWND control, bool checked)
{
    if (!isReachable(control))
        return false;
    // A user cannot clear a radio button, only check another one of its group, hence false for
    // `checked` false.
    if (control->windowClass == WindowClass::kRadioButton)
        return checked ? userClick(control) : false;
    if (control->windowClass != WindowClass::kCheckBox)
        return false;
    // Already as wanted: success without a message, because a click would toggle it away.
    if ((control->check == BST_CHECKED) == checked)
        return true;
    return userClick(control);
}

bool userSelect(HWND control, int index)
{
    if (!isReachable(control))
        return false;
    switch (control->windowClass)
    {
    case WindowClass::kComboList:
        if (index < 0 || index >= static_cast<int>(control->items.size()))
            return false;
        focus(control);
        // CB_SETCURSEL does not raise CBN_SELCHANGE itself, so the parent is told separately,
        // after the new selection is in place.
        SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(index));
        notifyParentCommand(control, CBN_SELCHANGE);
        return true;
    case WindowClass::kRadioButton:
    {
        // Counted from the group's first button, whichever of its buttons is named.
        const std::vector<HWND> group = radioGroupOf(control);
        if (index < 0 || index >= static_cast<int>(group.size()))
            return false;
        return userClick(group[static_cast<std::size_t>(index)]);
    }
    case WindowClass::kTab:
        return userChooseTab(control, index);
    default:
        return false;
    }
}

bool userSlide(HWND control, int position)
{
    if (!isReachable(control))
        return false;
    if (control->windowClass == WindowClass::kUpDown)
    {
        // The range may be given backwards, such as 100 to 0, so the bounds are sorted before the
        // check.
        const int low = std::min(control->rangeMin, control->rangeMax);
        const int high = std::max(control->rangeMin, control->rangeMax);
        if (position < low || position > high)
            return false;
        SendMessageW(control, UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(position), 0));
        if (control->buddy)
        {
            // The text comes from the position the control holds after the message, not from the
            // argument, so buddy and control agree.
            const std::wstring text = std::to_wstring(control->position);
            SendMessageW(control->buddy, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
        return true;
    }
    if (control->windowClass != WindowClass::kSlider || position < control->rangeMin ||
        position > control->rangeMax)
        return false;
    focus(control);
    // The position is set before the scroll message, so a handler gets the same value from the
    // control as from the message.
    SendMessageW(control, TBM_SETPOS, TRUE, position);
    // One scroll message per move: the dialog reads the position the user chose.
    SendMessageW(control->parent, WM_HSCROLL,
                 MAKEWPARAM(TB_THUMBPOSITION, static_cast<WORD>(position)),
                 reinterpret_cast<LPARAM>(control));
    return true;
}

bool userStep(HWND upDown, bool up)
{
    if (!isReachable(upDown) || upDown->windowClass != WindowClass::kUpDown)
        return false;
    int current = upDown->position;
    if (upDown->buddy)
    {
        // The control counts from its buddy's number, as a user sees it.
        std::size_t used = 0;
        try
        {
            // stoi reads a leading number, so "12 mm" counts as 12. An empty or non-numeric text
            // throws, and the control's own position is kept.
            current = std::stoi(upDown->buddy->text, &used);
        }
        catch (...)
        {
        }
    }
    const int step = upDown->accel.empty() ? 1 : static_cast<int>(upDown->accel.front().nInc);
    // Counting up moves towards the upper bound, whichever way round the range was given.
    const int direction = (upDown->rangeMax >= upDown->rangeMin) == up ? 1 : -1;
    const int low = std::min(upDown->rangeMin, upDown->rangeMax);
    const int high = std::max(upDown->rangeMin, upDown->rangeMax);
    return userSlide(upDown, std::clamp(current + direction * step, low, high));
}

bool userChooseTab(HWND tab, int index)
{
    if (!isReachable(tab) || tab->windowClass != WindowClass::kTab || index < 0 ||
        index >= static_cast<int>(tab->items.size()))
        return false;
    // Choosing the tab already shown succeeds without notifying the parent.
    if (index == tab->selection)
        return true;
    LRESULT refused = 0;
    sendNotify(tab, TCN_SELCHANGING, &refused);
    // A refusal still returns true: the user's action took place and the dialog answered it, only
    // the tab stays as it was.
    if (refused)
        return true;
    // The message changes the tab without notifying, so TCN_SELCHANGE follows by hand, once the
    // new selection can be read.
    SendMessageW(tab, TCM_SETCURSEL, static_cast<WPARAM>(index));
    sendNotify(tab, TCN_SELCHANGE, nullptr);
    return true;
}

void userPressOk(HWND dialog)
{
    // A reachable OK button is clicked like any other, focus included. Otherwise the dialog gets
    // the IDOK command directly, with no control handle.
    if (HWND ok = dialog ? dialog->child(IDOK) : nullptr; ok && isReachable(ok))
        userClick(ok);
    else if (dialog)
        SendMessageW(dialogCommandTarget(dialog), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

void userPressCancel(HWND dialog)
{
    // Sent as a command without clicking a button, so Escape also works in a dialog that has no
    // Cancel button.
    if (dialog)
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(dialog->child(IDCANCEL)));
}

void userPressHelp(HWND dialog)
{
    if (!dialog)
        return;
    // The focus may be nowhere or in another window; F1 then asks for help on the dialog itself.
    HWND target = GetFocus();
    bool inside = false;
    for (HWND w = target; w; w = w->parent)
        inside = inside || w == dialog;
    if (!inside)
        target = dialog;
    HELPINFO info;
    info.iCtrlId = target->id;
    info.hItemHandle = target;
    SendMessageW(target, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

void userMoveMouse(HWND window, CPoint point)
{
    if (!window)
        return;
    HWND target = GetCapture() ? GetCapture() : window;
    if (target != window)
    {
        // The point in the captured window's client coordinates.
        const CPoint from = window->screenOrigin();
        // Both origins are in screen coordinates. With `window` at (100, 50) and the captured
        // window at (80, 40), the point (5, 5) becomes (25, 15).
        const CPoint to = target->screenOrigin();
        point.x += from.x - to.x;
        point.y += from.y - to.y;
    }
    MSG move{target, WM_MOUSEMOVE, 0,
             MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y))};
    if (CWnd* object = CWnd::FromHandle(target))
        object->PreTranslateMessage(&move);
    // Asked again, because PreTranslateMessage may have taken or released the capture.
    if (!GetCapture())
        SendMessageW(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                     MAKELPARAM(1, WM_MOUSEMOVE));
    SendMessageW(target, WM_MOUSEMOVE, 0, move.lParam);
}
