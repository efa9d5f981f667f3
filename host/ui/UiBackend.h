#pragma once
#include <string>

#include "host/ui/CGdi.h"
#include "host/ui/DialogTemplate.h"

class CDialog;
class CFileDialog;

// What shows the dialog model to a user: a terminal form or a toolkit's windows. The model creates
// and changes the windows; a backend shows them, turns the user's actions into the messages of
// host/ui/UserInput.h and returns when the dialog has ended. Exactly one backend is current.
class UiBackend
{
  public:
    virtual ~UiBackend() = default;

    // Pixels of one average character's width and height in `font`, the base of dialog units.
    virtual SIZE dialogBaseUnits(const LOGFONT& font) = 0;
    // Width and height of `text` in `font`.
    virtual SIZE textExtent(const LOGFONT& font, std::wstring_view text) = 0;

    // Shows `dialog`, whose window exists and is initialised, until it has ended (EndDialog).
    virtual void runModal(CDialog& dialog) = 0;
    // Shows a message box; returns IDOK, IDCANCEL, IDYES or IDNO.
    virtual int messageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                           UINT type) = 0;
    // The colour dialog opened on `color`; true with `color` changed after OK.
    virtual bool chooseColor(HWND owner, COLORREF& color) = 0;
    // Shows the items of `popup` at the screen point; the chosen command, 0 when dismissed.
    virtual UINT trackPopupMenu(const MenuTemplate::Item& popup, int x, int y, HWND owner) = 0;
    // Shows the save or open dialog of `dialog`; IDOK with the chosen path stored, or IDCANCEL.
    virtual int runFileDialog(CFileDialog& dialog) = 0;
};

// The current backend: the one set last, the terminal form when none is.
UiBackend& AfxGetUiBackend();
// Makes `backend` current (null: the terminal form again); the caller keeps it alive meanwhile.
void AfxSetUiBackend(UiBackend* backend);
