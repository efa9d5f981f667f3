#pragma once
#include <memory>
#include <string>
#include <vector>

#include "host/ui/CGdi.h"
#include "host/ui/DialogTemplate.h"

// The state of one window of the dialog model: what a toolkit window would hold. Module code
// reaches it only through CWnd and the controls' classes; the backends read it to show the window
// and change it only through the messages a user's action raises (host/ui/UserInput.h).

class CWnd;

enum class WindowClass
{
    kDialog,
    kText,
    kGroupBox,
    kEdit,
    kCheckBox,
    kRadioButton,
    kPushButton,
    kBitmapButton,
    kComboList,
    kSlider,
    kUpDown,
    kTab,
    kSwatch,
    kToolTip,
};

struct ToolTipTool
{
    HWND owner = nullptr;
    UINT id = 0;
    std::wstring text;
    CRect rect;
};

struct HWND__
{
    WindowClass windowClass = WindowClass::kDialog;
    int id = 0;
    std::wstring text;
    DWORD style = 0;
    DWORD exStyle = 0;
    // In the parent's client coordinates; a window without parent: screen coordinates.
    CRect rect;
    bool enabled = true;
    bool visible = true;
    HWND parent = nullptr;
    // A top-level window's owner (shown above it); null for none.
    HWND owner = nullptr;
    std::vector<std::unique_ptr<HWND__>> children;
    // The object whose WindowProc receives the window's messages; `ownObject` when none attached.
    CWnd* object = nullptr;
    std::unique_ptr<CWnd> ownObject;
    HFONT font = nullptr;
    std::unique_ptr<CFont> ownFont;
    const DialogTemplate* dialogTemplate = nullptr;

    // Buttons.
    int check = BST_UNCHECKED;
    std::wstring bitmap;
    // Combo box and tab control items; the selected one (-1: none).
    std::vector<std::wstring> items;
    int selection = -1;
    // Slider and up-down control.
    int rangeMin = 0;
    int rangeMax = 100;
    int position = 0;
    std::vector<UDACCEL> accel;
    HWND buddy = nullptr;
    // Edit box: the selected characters.
    int selectionStart = 0;
    int selectionEnd = 0;
    // Tool tip: its tools.
    std::vector<ToolTipTool> tools;
    // The last painting: fills in client coordinates.
    std::vector<CDC::Fill> painting;
    // Invalidations since the window was created; a backend repaints when it grows.
    int invalidations = 0;

    // The child with control id `childId`, or null.
    HWND child(int childId) const;
    // The window and its ancestors' offsets: the client origin in screen coordinates.
    CPoint screenOrigin() const;
    // The nearest ancestor (or the window itself) that is a dialog.
    HWND dialog();
};

// What a backend hears of a change, to show it.
enum class WindowChange
{
    kCreated,
    kDestroyed,
    kText,
    kState, // check, items, selection, position, range
    kEnabled,
    kVisible,
    kGeometry,
    kFont,
    kStyle,
    kInvalidated,
    kFocus,
    kCapture,
    kTools,
    kEnded, // a dialog was ended (EndDialog)
};

class WindowObserver
{
  public:
    virtual ~WindowObserver() = default;
    virtual void windowChanged(HWND window, WindowChange change) = 0;
};

// Observers hear every change of every window, in the order they were added.
void addWindowObserver(WindowObserver* observer);
void removeWindowObserver(WindowObserver* observer);
void notifyWindowChanged(HWND window, WindowChange change);

// Destroys `window` and its children (a child is removed from its parent): the objects attached
// to them are detached, and observers hear of each.
void destroyWindowTree(HWND window);

// The radio buttons of the group that begins at `first`, in template order: up to the next control
// that starts a group of its own (WS_GROUP) or is no radio button.
std::vector<HWND> radioGroupFrom(HWND first);

// The window with the keyboard focus, and the one that captured the mouse; null for none.
HWND GetFocus();
HWND GetCapture();
BOOL ReleaseCapture();
