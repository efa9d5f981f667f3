/*
 * Checks the printed form in two ways: as the exact text of a dialog window built without running
 * it, and through DoModal answered by three scripted lines. Both use one small template with a
 * labelled edit box, a disabled check box and a slider without a label.
 */
#include <gtest/gtest.h>

#include "host/ui/CDialog.h"
#include "host/ui/TerminalForm.h"
#include "host/ui/UiTestSupport.h"

namespace
{
constexpr const char* kResources = R"(
DIALOG 700 0 0 200 120
  CAPTION "Form"
  GROUPBOX -1 2 2 196 60 "Look"
  TEXT -1 5 12 40 8 "&Prefix:"
  EDIT 701 50 10 40 12 "ACAD"
  CHECKBOX 702 5 25 60 10 "&Class" DISABLED
  SLIDER 703 5 40 100 15 ""
  TEXT 704 5 70 100 8 "Version 1.2"
  DEFBUTTON 1 100 100 40 14 "OK"
END
)";

TEST(TerminalForm, ShowsEveryControlWithItsState)
{
    UiResourceScope resources(kResources);
    TerminalDialogScope terminal;
    CDialog dialog(700);
    std::unique_ptr<HWND__> window;
    createDialogWindow(dialog, *AfxFindDialogTemplate(700), nullptr, nullptr, window);
    // The focus decides which line starts with ">", so it is set before the text is taken.
    dialog.GetDlgItem(701)->SetFocus();
    EXPECT_EQ(formText(dialog.GetSafeHwnd()),
              "== Form ==\n"
              "  -- Look --\n"
              "> 701   Prefix:                    edit    \"ACAD\"\n"
              "  702   Class                      check   [ ]  (disabled)\n"
              "  703                              slider  0 (0..100)\n"
              "  704                              text    \"Version 1.2\"\n"
              "  1     OK                         button\n");
    destroyWindowTree(window.get());
}

TEST(TerminalForm, LabelsNameControlsAndDisabledOnesRefuse)
{
    UiResourceScope resources(kResources);
    // The label answers to "prefix" without its ampersand, capital or colon. The second answer is
    // refused, yet the loop goes on to "ok", so DoModal still returns IDOK.
    TerminalDialogScope terminal({"prefix = LUM", "check class", "ok"});
    CDialog dialog(700);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    const std::string out = terminal.output();
    EXPECT_NE(out.find("> 701   Prefix:                    edit    \"LUM\""), std::string::npos)
        << out;
    EXPECT_NE(out.find("! control class cannot be checked now"), std::string::npos) << out;
}
} // namespace
