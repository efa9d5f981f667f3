#pragma once
#include <string>
#include <vector>

#include "host/ui/Controls.h"

// A static text that looks and acts like a web link: underlined, in the link colour (the visited
// colour after a successful open, the highlight colour while the pointer is over it), a hand
// cursor, a tool tip with the address, and a click that opens the address in the user's browser
// or explains in a message box why it could not.
class CHyperLink : public CStatic
{
  public:
    CHyperLink();
    ~CHyperLink() override;

    void setTarget(const CString& target);
    const CString& target() const { return m_target; }
    void markVisited(bool visited);
    bool isVisited() const { return m_isVisited; }
    bool isHovering() const { return m_isHovering; }

    // Opens `address` with the user's programs; a value above 32 on success, otherwise a code of
    // the table showOpenError explains.
    static int openTarget(const wchar_t* address, int show);
    // "Unable to open hyperlink:" and the text for `code`, in a message box.
    static void showOpenError(int code);
    // The text showOpenError shows for `code`.
    static std::wstring openErrorText(int code);
    // The program's arguments that the registered web-page handler's command line `exec` gives
    // for `address`: cut at its placeholder for the address, split as a desktop entry's Exec line
    // is, the address appended as one argument.
    static std::vector<std::string> handlerArguments(const std::string& exec,
                                                     const std::string& address);

    // How an address is first handed to the platform (the host's safe opener); replaceable for
    // tests. Returns a value above 32 on success.
    using ShellOpen = int (*)(const wchar_t* address, int show);
    static ShellOpen shellOpen;

    void fitToText();
    void loadHandCursor();

    COLORREF linkColor = RGB(0, 0, 238);
    COLORREF visitedColor = RGB(85, 26, 139);
    COLORREF hoverColor;
    bool underlined = true;
    bool fitsText = true;

  protected:
    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* message) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) override;
    void OnMouseMove(UINT flags, CPoint point) override;

  private:
    void onClicked();
    void redrawNow();

    bool m_isHovering = false;
    bool m_isVisited = false;
    CString m_target;
    CFont m_underlineFont;
    HCURSOR m_handCursor = nullptr;
    CToolTipCtrl m_toolTip;
};
