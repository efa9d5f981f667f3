/*
 * Drives the about dialog and its hyperlink through a scripted terminal, then checks the printed
 * controls, the link's colours and what a click does. A click goes through the replaceable
 * function pointer CHyperLink::shellOpen, so the tests that click install a stub first and no
 * browser starts. The HyperLink tests need no dialog: they check the error texts, how a registered
 * command line becomes an argument list, and what startProgram returns. The last test subclasses a
 * bare control to check how the link resizes it.
 */
#include "app/ModuleVersionInfo.h"
#include "base/ModuleFile.h"
#include "host/ui/TerminalForm.h"
#include "host/ui/UserInput.h"
#include "host/ui/WebHandler.h"
#include "host/win/WideText.h"
#include "ui/CDlgAbout.h"
#include "ui/DialogControlIds.h"
#include "ui/UiDialogTestSupport.h"

namespace
{
class AboutDialog : public DialogTest
{
};

// Counts over the whole process and is not reset, so the test that expects exactly 1 relies on
// being the only user of the succeeding stub.
int g_opened = 0;
// Follows the ShellExecute convention, where results above 32 mean success. 31 is the code for no
// associated application, which selects the message that FailedOpenBeepsAndExplains looks for.
int shellOpenFails(const wchar_t*, int)
{
    return 31;
}
int shellOpenSucceeds(const wchar_t*, int)
{
    // The comma operator counts the call first and then yields 42, a value above 32 and so a
    // success.
    return ++g_opened, 42;
}

TEST_F(AboutDialog, ShowsTitleVersionAndLink)
{
    TerminalDialogScope terminal({"ok"});
    CDlgAbout dialog(nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    const std::string out = terminal.output();
    EXPECT_NE(out.find("19009                            text    \"Lumora VRML Exporter\" bold"),
              std::string::npos)
        << out;
    ModuleVersionInfo version;
    // The module is found through the address of a static member of the dialog's class, so the
    // expected version is read from the module at run time and no number has to be updated here.
    readModuleVersion(version,
                      moduleInstanceOf(reinterpret_cast<const void*>(&CDlgAbout::kWebAddress)),
                      nullptr, nullptr);
    // With an empty version the search below would accept a dialog that shows no version at all.
    ASSERT_FALSE(version.fileVersion.empty());
    EXPECT_NE(out.find("19010                            text    \"Version " +
                       wideToUtf8(version.fileVersion) + "\""),
              std::string::npos)
        << out;
    EXPECT_NE(
        out.find("19008                            link    \"Visit the Lumora web site\" #0000EE "
                 "underlined tip \"https://lumora.example.org/\""),
        std::string::npos)
        << out;
}

TEST_F(AboutDialog, LinkColoursFollowHoverAndVisits)
{
    CHyperLink::shellOpen = shellOpenSucceeds;
    TerminalDialogScope terminal({"click 19008", "ok"});
    struct Probe : CDlgAbout
    {
        using CDlgAbout::CDlgAbout;
        std::vector<std::string> states;
        // Runs inside DoModal, when the controls exist but before the script's click, so it sees
        // the link unvisited. The base call comes first because the link has to be set up before
        // the mouse moves over it.
        BOOL OnInitDialog() override
        {
            CDlgAbout::OnInitDialog();
            HWND link = this->link().GetSafeHwnd();
            userMoveMouse(link, CPoint(1, 1));
            states.push_back(colorText(colorOf(link)));
            // The link must capture the mouse while hovered: without capture a window gets no
            // mouse messages once the pointer has left it, and the highlight would stay.
            EXPECT_EQ(::GetCapture(), link);
            EXPECT_EQ(GetCursor()->shape, IDC_HAND);
            // x = -5 lies left of the control, so this move counts as leaving: the colour goes
            // back and the capture must be released.
            userMoveMouse(link, CPoint(-5, 1));
            states.push_back(colorText(colorOf(link)));
            EXPECT_EQ(::GetCapture(), nullptr);
            return TRUE;
        }
        static COLORREF colorOf(HWND link)
        {
            CDC dc(link);
            // Asks the parent for the colour the way Windows does before a static control is
            // painted: the handler sets the text colour on the device context passed in wParam,
            // and it is read back from there.
            SendMessageW(link->parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(&dc),
                         reinterpret_cast<LPARAM>(link));
            return dc.GetTextColor();
        }
    } dialog(nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(dialog.states.size(), 2u);
    EXPECT_EQ(dialog.states[0], colorText(GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_EQ(dialog.states[1], "#0000EE");
    EXPECT_EQ(g_opened, 1);
    // The dialog object outlives its window, so the visited state can still be read after DoModal
    // returns.
    EXPECT_TRUE(dialog.link().isVisited());
    EXPECT_NE(terminal.output().find("#551A8B underlined"), std::string::npos) << terminal.output();
}

TEST_F(AboutDialog, FailedOpenBeepsAndExplains)
{
    CHyperLink::shellOpen = shellOpenFails;
    // Points the XDG search paths at nothing before the click, so that programs registered on the
    // test machine cannot change the result. The final 1 overwrites values already set.
    setenv("XDG_CONFIG_HOME", "/nonexistent", 1);
    setenv("XDG_CONFIG_DIRS", "/nonexistent", 1);
    setenv("XDG_DATA_HOME", "/nonexistent", 1);
    setenv("XDG_DATA_DIRS", "/nonexistent", 1);
    // The beep count is cumulative, so the test compares against its value before the click.
    const int beeps = messageBeepCount();
    // The click fails and brings up the message box; the first "ok" closes that box and the second
    // closes the dialog.
    TerminalDialogScope terminal({"click 19008", "ok", "ok"});
    CDlgAbout dialog(nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(messageBeepCount(), beeps + 1);
    EXPECT_NE(
        terminal.output().find("[Lumora] Unable to open hyperlink:\n\nThere is no application "
                               "associated\nwith the given filename extension.\n"),
        std::string::npos)
        << terminal.output();
    EXPECT_FALSE(dialog.link().isVisited());
}

TEST(HyperLink, OpenErrorTexts)
{
    EXPECT_EQ(CHyperLink::openErrorText(2), L"The specified file was not found.");
    EXPECT_EQ(CHyperLink::openErrorText(5),
              L"The operating system denied\naccess to the specified file.");
    EXPECT_EQ(CHyperLink::openErrorText(26), L"A sharing violation occurred. ");
    EXPECT_EQ(CHyperLink::openErrorText(31),
              L"There is no application associated\nwith the given filename extension.");
    // A code without a text of its own is put into the message as a number. The function does not
    // ask whether the code means success, so 42 is unknown here too.
    EXPECT_EQ(CHyperLink::openErrorText(42), L"Unknown Error (42) occurred.");
}

struct ExecCase
{
    const char* why;
    const char* exec;
    // The expected result, program first; empty when the command line names no program to start.
    std::vector<std::string> arguments;
};

// The command is cut at its address placeholder, so --private after %U is dropped; without a
// placeholder the address is appended. Of the other field codes, %i vanishes as a whole argument
// while --name=%c keeps its "--name=", and %% becomes one percent sign.
const ExecCase kExecCases[] = {
    {.why = "placeholder last", .exec = "firefox-esr %u", .arguments = {"firefox-esr", "ADDRESS"}},
    {.why = "quoted program and an option",
     .exec = "\"/opt/My Browser/browser\" --new-window %U --private",
     .arguments = {"/opt/My Browser/browser", "--new-window", "ADDRESS"}},
    {.why = "no placeholder", .exec = "links2 -g", .arguments = {"links2", "-g", "ADDRESS"}},
    {.why = "file placeholder", .exec = "viewer %F", .arguments = {"viewer", "ADDRESS"}},
    {.why = "other field codes dropped",
     .exec = "browser %i --name=%c %u",
     .arguments = {"browser", "--name=", "ADDRESS"}},
    {.why = "escapes in quotes",
     .exec = "\"br\\\"ow\\\\ser\" %u",
     .arguments = {"br\"ow\\ser", "ADDRESS"}},
    {.why = "percent sign",
     .exec = "tool --zoom=100%% %u",
     .arguments = {"tool", "--zoom=100%", "ADDRESS"}},
    {.why = "only a placeholder", .exec = "%u", .arguments = {}},
    {.why = "semicolon stays an argument",
     .exec = "sh -c ls;rm %u",
     .arguments = {"sh", "-c", "ls;rm", "ADDRESS"}},
};

TEST(HyperLink, RegisteredCommandLineIsCutSplitAndGetsTheAddressAsOneArgument)
{
    for (const ExecCase& row : kExecCases)
        EXPECT_EQ(CHyperLink::handlerArguments(row.exec, "ADDRESS"), row.arguments) << row.why;
}

TEST(HyperLink, AddressWithShellCharactersStaysOneArgument)
{
    const std::string address = "https://x.org/a?b=1&c=$(touch /tmp/pwned);d";
    const auto arguments = CHyperLink::handlerArguments("browser %u", address);
    ASSERT_EQ(arguments.size(), 2u);
    // The address goes in as one finished argument and is not split or unquoted like the command,
    // so its $(...), & and ; arrive unchanged.
    EXPECT_EQ(arguments[1], address);
}

TEST(HyperLink, StartingAProgramReportsWhyItCouldNot)
{
    // The failures use codes that openErrorText can explain: 2 for a file not found and 31 for an
    // empty argument list, which is what a command of only "%u" produces.
    EXPECT_EQ(startProgram({"/nonexistent/browser", "x"}), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(startProgram({}), 31);
    EXPECT_GT(startProgram({"true"}), 32);
}

TEST_F(AboutDialog, FitToTextKeepsTheAlignedEdge)
{
    TerminalDialogScope terminal;
    const struct
    {
        DWORD style;
        const char* why;
    } cases[] = {{SS_LEFT, "left"}, {SS_RIGHT, "right"}, {SS_CENTER, "centre"}};
    for (const auto& row : cases)
    {
        // A new dialog per case, because the style bits are or-ed in and would otherwise add up.
        // SS_LEFT is 0 and leaves the template's style as it is.
        CDialog dialog(AboutDialogIds::kTemplate);
        std::unique_ptr<HWND__> window;
        createDialogWindow(dialog, *AfxFindDialogTemplate(AboutDialogIds::kTemplate), nullptr,
                           nullptr, window);
        HWND control = dialog.GetDlgItem(AboutDialogIds::kLink)->GetSafeHwnd();
        control->style |= row.style;
        const CRect before = control->rect;
        CHyperLink link;
        // Subclassing is what fits the control to its text, so the style must be set and the old
        // rectangle copied before this call.
        link.SubclassWindow(control);
        const CRect after = control->rect;
        // The expected width counts 6 units per character. When centred, a control 101 wide with a
        // text of 60 loses 41 / 2 = 20 on each side and ends 61 wide, not 60.
        const LONG width = static_cast<LONG>(control->text.size()) * 6;
        // Centring shrinks both sides by half the difference, rounded down.
        EXPECT_EQ(after.Width(), row.style == SS_CENTER
                                     ? before.Width() - 2 * ((before.Width() - width) / 2)
                                     : width)
            << row.why;
        if (row.style == SS_RIGHT)
            EXPECT_EQ(after.right, before.right) << row.why;
        else if (row.style == SS_CENTER)
            EXPECT_EQ(after.left - before.left, (before.Width() - width) / 2) << row.why;
        else
            EXPECT_EQ(after.left, before.left) << row.why;
        // Detached while the window still exists, which gives the window its former procedure back
        // and leaves the link without a handle to a destroyed window.
        link.UnsubclassWindow();
        destroyWindowTree(window.get());
    }
}
} // namespace
