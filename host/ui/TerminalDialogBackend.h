#pragma once
#include <cstdio>
#include <string>

#include "host/ui/UiBackend.h"

// Dialogs as terminal forms (no display, scripts): the form is printed to `out` (the host's
// command-line console when null) and answered line
// by line from the current line input (host/ui/UiLineInput.h):
//
//   ID = text        types the text into edit box ID (a label works instead of an id); a check
//                    box takes 0 or 1, a radio group or list the index, a slider the position
//   check ID         checks a check box or radio button; uncheck ID clears a check box
//   select ID N      item N of a list, button N of the radio group that begins at ID, tab N
//   slide ID N       a slider or up-down control to N
//   click ID         a button, a colour swatch or a link
//   tab N            tab N of the dialog
//   ok, cancel, help Enter, Escape, F1
//   show             prints the whole form again
//
// After each answer the lines that changed are printed (the whole form when the page changed). A
// message box prints "[caption] text" and takes ok (yes or no when it asks); the colour dialog
// takes R,G,B or cancel; a popup menu lists numbered items and takes a number or cancel. In a file
// dialog any other line is the file's name, typed into the name box with Enter pressed, and an
// empty line takes the name shown, as a command-line file prompt does. The end of the input
// cancels.
class TerminalDialogBackend : public UiBackend
{
  public:
    explicit TerminalDialogBackend(std::FILE* out = nullptr);

    SIZE dialogBaseUnits(const LOGFONT& font) override;
    SIZE textExtent(const LOGFONT& font, std::wstring_view text) override;
    void runModal(CDialog& dialog) override;
    int messageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                   UINT type) override;
    bool chooseColor(HWND owner, COLORREF& color) override;
    UINT trackPopupMenu(const MenuTemplate::Item& popup, int x, int y, HWND owner) override;
    int runFileDialog(CFileDialog& dialog) override;

    // Applies one answer to `dialog` as the form loop does; the message for a refused answer,
    // empty when it was taken.
    static std::string applyAnswer(HWND dialog, const std::string& answer);

  private:
    void print(const std::string& text);
    bool readAnswer(const std::string& prompt, std::string& answer);
    // Runs the answer loop on `dialog` until `done` says so; false at the end of the input.
    template <typename Done, typename Special>
    void answerLoop(HWND dialog, Done done, Special special);

    std::FILE* m_out;
};
