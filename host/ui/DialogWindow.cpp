/*
 * Turns a dialog template into a tree of windows and takes such a tree apart again.
 * createDialogWindow measures the dialog's font first, since the size of a dialog unit depends on
 * it, then builds the controls in template order and tells the observers once the tree is linked.
 * destroyWindowTree detaches objects from their windows, clears the focus and capture handles
 * shared with HWND.cpp, and removes a child from its parent. Parents own their children; a window
 * without parent belongs to whoever holds `topLevel`.
 */
#include <algorithm>

#include "host/ui/CDialog.h"
#include "host/ui/Controls.h"
#include "host/ui/UiBackend.h"

extern HWND g_focusWindow;
extern HWND g_captureWindow;

namespace
{
// A new kind needs its case here, or its controls become plain text, and its window class needs
// one in makeControlObject, or dialogs that cast the object get a bare CWnd.
WindowClass classOf(ControlTemplate::Kind kind)
{
    switch (kind)
    {
    case ControlTemplate::kText:
        return WindowClass::kText;
    case ControlTemplate::kGroupBox:
        return WindowClass::kGroupBox;
    case ControlTemplate::kEdit:
        return WindowClass::kEdit;
    case ControlTemplate::kCheckBox:
        return WindowClass::kCheckBox;
    case ControlTemplate::kRadioButton:
        return WindowClass::kRadioButton;
    case ControlTemplate::kPushButton:
        return WindowClass::kPushButton;
    case ControlTemplate::kBitmapButton:
        return WindowClass::kBitmapButton;
    case ControlTemplate::kComboList:
        return WindowClass::kComboList;
    case ControlTemplate::kSlider:
        return WindowClass::kSlider;
    case ControlTemplate::kUpDown:
        return WindowClass::kUpDown;
    case ControlTemplate::kTab:
        return WindowClass::kTab;
    case ControlTemplate::kSwatch:
        return WindowClass::kSwatch;
    }
    return WindowClass::kText;
}

struct DialogUnits
{
    SIZE base;
    // Multiplying before dividing keeps the fraction until the end: 50 units at a base width of 6
    // give 300 / 4 = 75 pixels, where 50 / 4 * 6 would give 72.
    LONG x(LONG units) const { return units * base.cx / 4; }
    LONG y(LONG units) const { return units * base.cy / 8; }
    CRect rect(const RECT& units) const
    {
        return CRect(x(units.left), y(units.top), x(units.right), y(units.bottom));
    }
};

LOGFONT templateFont(const DialogTemplate& dialogTemplate)
{
    // Adding 36, half of 72, rounds to the nearest pixel: 8 points give 804 / 72 = 11, so the
    // height is -11.
    LOGFONT font;
    // Points at 96 pixels per inch, as a negative character height.
    font.lfHeight = -(dialogTemplate.fontPoints * 96 + 36) / 72;
    font.lfFaceName = dialogTemplate.fontFace;
    return font;
}

// GetDlgItem hands out the window's object, and dialogs cast it to the control's class as they do
// in a real window system, so each control's object is of its class.
std::unique_ptr<CWnd> makeControlObject(WindowClass windowClass)
{
    switch (windowClass)
    {
    case WindowClass::kEdit:
        return std::make_unique<CEdit>();
    case WindowClass::kCheckBox:
    case WindowClass::kRadioButton:
    case WindowClass::kPushButton:
    case WindowClass::kBitmapButton:
        return std::make_unique<CButton>();
    case WindowClass::kText:
    case WindowClass::kGroupBox:
    case WindowClass::kSwatch:
        return std::make_unique<CStatic>();
    case WindowClass::kComboList:
        return std::make_unique<CComboBox>();
    case WindowClass::kSlider:
        return std::make_unique<CSliderCtrl>();
    case WindowClass::kUpDown:
        return std::make_unique<CSpinButtonCtrl>();
    case WindowClass::kTab:
        return std::make_unique<CTabCtrl>();
    default:
        return std::make_unique<CWnd>();
    }
}

std::unique_ptr<HWND__> makeControl(const ControlTemplate& control, HWND dialog,
                                    const DialogUnits& units, HWND previous)
{
    auto window = std::make_unique<HWND__>();
    window->windowClass = classOf(control.kind);
    window->id = control.id;
    window->text = control.text;
    // The disabled state lives in `enabled` alone; leaving WS_DISABLED in the style as well would
    // give two answers once the window is enabled.
    window->style = WS_CHILD | WS_VISIBLE | (control.style & ~WS_DISABLED);
    window->enabled = !(control.style & WS_DISABLED);
    window->rect = units.rect(control.rect);
    window->parent = dialog;
    window->font = dialog->font;
    window->bitmap = control.bitmap;
    if (window->windowClass == WindowClass::kUpDown)
    {
        // The common control's defaults: 0 to 100 counting down, steps growing as an arrow is held.
        window->rangeMin = 100;
        window->rangeMax = 0;
        window->accel = {{0, 1}, {2, 5}, {5, 20}};
        if (control.buddy)
            window->buddy = previous;
    }
    // The window owns this default object, while `object` is a plain pointer to whichever object
    // gets the messages. A dialog's own member can therefore take over later without changing
    // ownership.
    window->ownObject = makeControlObject(window->windowClass);
    window->object = window->ownObject.get();
    window->ownObject->m_hWnd = window.get();
    return window;
}
} // namespace

// The returned handle does not own the window: a given parent does, otherwise `topLevel`. `object`
// is borrowed, and the template must outlive the window, which keeps a pointer to it.
HWND createDialogWindow(CWnd& object, const DialogTemplate& dialogTemplate, HWND parent, HWND owner,
                        std::unique_ptr<HWND__>& topLevel)
{
    auto window = std::make_unique<HWND__>();
    window->windowClass = WindowClass::kDialog;
    window->id = static_cast<int>(dialogTemplate.id);
    window->text = dialogTemplate.caption;
    window->exStyle = dialogTemplate.exStyle;
    window->style = dialogTemplate.child ? WS_CHILD : 0;
    window->dialogTemplate = &dialogTemplate;
    window->parent = parent;
    window->owner = owner;
    window->ownFont = std::make_unique<CFont>();
    const LOGFONT font = templateFont(dialogTemplate);
    window->ownFont->CreateFontIndirect(&font);
    window->font = window->ownFont->GetSafeHandle();
    const DialogUnits units{AfxGetUiBackend().dialogBaseUnits(font)};
    window->rect = units.rect(dialogTemplate.rect);
    if (!parent)
    {
        // A top-level dialog opens over its owner, or near the screen's corner.
        const CPoint origin = owner ? owner->screenOrigin() : CPoint(80, 60);
        // Subtracting the rectangle's own corner cancels the template's position. Without an owner
        // the dialog lands at 80 + 40 = 120 across and 60 + 40 = 100 down.
        window->rect.OffsetRect(origin.x + 40 - window->rect.left,
                                origin.y + 40 - window->rect.top);
    }
    HWND handle = window.get();
    HWND previous = nullptr;
    for (const ControlTemplate& control : dialogTemplate.controls)
    {
        handle->children.push_back(makeControl(control, handle, units, previous));
        previous = handle->children.back().get();
    }
    handle->object = &object;
    object.m_hWnd = handle;
    if (parent)
        parent->children.push_back(std::move(window));
    else
        topLevel = std::move(window);
    // Observers are told only now, so they find parents, fonts and objects in place; the controls
    // come before their dialog.
    for (const auto& child : handle->children)
        notifyWindowChanged(child.get(), WindowChange::kCreated);
    notifyWindowChanged(handle, WindowChange::kCreated);
    return handle;
}

namespace
{
// Children go first, and observers hear of a window while its object is still attached. Clearing
// both pointers afterwards lets window and object be freed in either order.
void detachTree(HWND window)
{
    for (const auto& child : window->children)
        detachTree(child.get());
    notifyWindowChanged(window, WindowChange::kDestroyed);
    if (g_focusWindow == window)
        g_focusWindow = nullptr;
    if (g_captureWindow == window)
        g_captureWindow = nullptr;
    if (window->object)
        window->object->m_hWnd = nullptr;
    window->object = nullptr;
}
} // namespace

void destroyWindowTree(HWND window)
{
    if (!window)
        return;
    detachTree(window);
    if (HWND parent = window->parent)
    {
        // Erasing the entry frees the window and its children, so `window` must not be used after
        // this.
        auto& siblings = parent->children;
        siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                      [window](const auto& child)
                                      { return child.get() == window; }),
                       siblings.end());
    }
}
