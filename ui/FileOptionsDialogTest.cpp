/*
 * Tests the export file dialog's extra options button: where it sits in the layout, and what
 * happens to settings changed through it. The layout tests create the windows directly and resize
 * them, without running the dialog. The last test runs it modally with scripted terminal answers
 * and then looks at the stored preferences.
 */
#include "ui/CDlgFileOptions.h"
#include "ui/DialogControlIds.h"
#include "ui/UiDialogTestSupport.h"

namespace
{
class FileOptionsDialog : public DialogTest
{
  protected:
    // The caller owns the new dialog; the tests put it in a unique_ptr at once.
    static CDlgFileOptions* make()
    {
        return new CDlgFileOptions(FALSE, L"wrl", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                                   L"VRML files (*.wrl)|*.wrl|All files (*.*)|*.*||", nullptr, 0);
    }
    // Window rectangles are in screen coordinates, so the Cancel button of the parent and the
    // options button of the child can be compared directly.
    static CRect rectOf(CWnd* window)
    {
        CRect rect;
        window->GetWindowRect(&rect);
        return rect;
    }
};

TEST_F(FileOptionsDialog, OptionsButtonStaysUnderCancelThroughResizes)
{
    TerminalDialogScope terminal;
    std::unique_ptr<CDlgFileOptions> dialog(make());
    ASSERT_TRUE(dialog->createWindows({600, 400}));
    // The sizes grow and then fall below the starting size, so the button has to follow Cancel in
    // both directions.
    for (SIZE size : {SIZE{600, 400}, SIZE{900, 650}, SIZE{420, 300}})
    {
        dialog->layoutWindows(size);
        const CRect cancel = rectOf(dialog->GetParent()->GetDlgItem(IDCANCEL));
        const CRect button = rectOf(dialog->GetDlgItem(FileOptionsIds::kOptionsButton));
        EXPECT_EQ(button.left, cancel.left);
        // The button's top lies 30 below the top of Cancel, whatever the size.
        EXPECT_EQ(button.top, cancel.top + 30);
    }
    // A Cancel button a backend placed elsewhere is followed as well.
    dialog->placeCancelButton(CRect(17, 23, 97, 49));
    dialog->layoutWindows({600, 400});
    EXPECT_EQ(rectOf(dialog->GetDlgItem(FileOptionsIds::kOptionsButton)).left,
              rectOf(dialog->GetParent()->GetDlgItem(IDCANCEL)).left);
}

TEST_F(FileOptionsDialog, MissingButtonOrCancelLeavesTheLayoutAlone)
{
    TerminalDialogScope terminal;
    std::unique_ptr<CDlgFileOptions> dialog(make());
    ASSERT_TRUE(dialog->createWindows({600, 400}));
    // No Cancel button in the standard dialog.
    destroyWindowTree(dialog->GetParent()->GetDlgItem(IDCANCEL)->GetSafeHwnd());
    // Without Cancel there is nothing to align to, so the button must keep the rectangle it had
    // before the resize.
    const CRect before = rectOf(dialog->GetDlgItem(FileOptionsIds::kOptionsButton));
    dialog->layoutWindows({700, 500});
    EXPECT_EQ(rectOf(dialog->GetDlgItem(FileOptionsIds::kOptionsButton)), before);
    // No options button in the child.
    destroyWindowTree(dialog->GetDlgItem(FileOptionsIds::kOptionsButton)->GetSafeHwnd());
    // Nothing is left to measure here; the layout only has to get through without the button.
    dialog->layoutWindows({640, 480});
    dialog->destroyWindows();
}

TEST_F(FileOptionsDialog, OptionsOpenedOnTheWayKeepWhatTheyStored)
{
    prefs().setEntityPrefix(L"ACAD");
    prefs().setDefaultOptionsTab(1);
    // The first three answers open the options, change the entity prefix and accept. The next two
    // open them again and cancel, and the last cancel closes the file dialog.
    TerminalDialogScope terminal(
        {"click 19031", "19005 = Walls", "ok", "click Options", "cancel", "cancel"});
    std::unique_ptr<CDlgFileOptions> dialog(make());
    EXPECT_EQ(dialog->DoModal(), IDCANCEL);
    // Cancelling the file dialog does not take back what the options dialog stored at its own OK.
    EXPECT_STREQ(prefs().entityPrefix(), L"Walls");
    EXPECT_EQ(terminal.input().left(), 0u);
    EXPECT_NE(terminal.output().find("== Save As =="), std::string::npos) << terminal.output();
    EXPECT_NE(terminal.output().find("== VRML Export Options =="), std::string::npos);
}
} // namespace
