/*
 * Holds the state shared by all windows, namely the focus, the mouse capture and the list of
 * observers, together with the searches through the window tree. A change is stored first and
 * announced through notifyWindowChanged, which calls the observers in the order they were added.
 * The list does not own them.
 */
#include "host/ui/HWND.h"

#include <algorithm>

#include "host/ui/CWnd.h"

namespace
{
std::vector<WindowObserver*>& observers()
{
    static std::vector<WindowObserver*> list;
    return list;
}
} // namespace

HWND g_focusWindow = nullptr;
HWND g_captureWindow = nullptr;

HWND HWND__::child(int childId) const
{
    // Only direct children are searched, and the first match wins where several share an id such
    // as -1.
    for (const auto& candidate : children)
        if (candidate->id == childId && candidate->windowClass != WindowClass::kToolTip)
            return candidate.get();
    return nullptr;
}

CPoint HWND__::screenOrigin() const
{
    CPoint origin(rect.left, rect.top);
    for (const HWND__* ancestor = parent; ancestor; ancestor = ancestor->parent)
    {
        origin.x += ancestor->rect.left;
        origin.y += ancestor->rect.top;
    }
    return origin;
}

HWND HWND__::dialog()
{
    for (HWND window = this; window; window = window->parent)
        if (window->windowClass == WindowClass::kDialog)
            return window;
    return nullptr;
}

void addWindowObserver(WindowObserver* observer)
{
    observers().push_back(observer);
}

void removeWindowObserver(WindowObserver* observer)
{
    auto& list = observers();
    list.erase(std::remove(list.begin(), list.end(), observer), list.end());
}

void notifyWindowChanged(HWND window, WindowChange change)
{
    // A copy: an observer may remove itself while it hears the change.
    const std::vector<WindowObserver*> list = observers();
    for (WindowObserver* observer : list)
        observer->windowChanged(window, change);
}

HWND GetFocus()
{
    return g_focusWindow;
}

HWND GetCapture()
{
    return g_captureWindow;
}

BOOL ReleaseCapture()
{
    HWND previous = g_captureWindow;
    // Cleared before the notice goes out, so an observer that calls GetCapture already sees null.
    g_captureWindow = nullptr;
    if (previous)
        notifyWindowChanged(previous, WindowChange::kCapture);
    return TRUE;
}

std::vector<HWND> radioGroupFrom(HWND first)
{
    std::vector<HWND> group;
    bool inGroup = false;
    // `first` must have a parent. It is matched before the WS_GROUP test, so its own group flag
    // does not end the group. With radio buttons 303 and 304 followed by a combo box, the result
    // is those two.
    for (const auto& child : first->parent->children)
    {
        HWND candidate = child.get();
        if (candidate == first)
            inGroup = true;
        else if (inGroup && ((candidate->style & WS_GROUP) ||
                             candidate->windowClass != WindowClass::kRadioButton))
            break;
        if (inGroup)
            group.push_back(candidate);
    }
    return group;
}
