/*
 * Drives the dialog model through scripted terminal answers and checks what the dialogs stored,
 * counted and printed. The templates come from one resource text, loaded anew for each test by the
 * fixture, and small probe dialogs count the messages that reach their handlers. A
 * TerminalDialogScope must exist before a dialog runs: DoModal, the common dialogs and the message
 * box take its answers in order, and its output is searched afterwards. Tests that run no modal
 * loop create the windows themselves and destroy them before they end.
 */
#include <gtest/gtest.h>

#include "host/ui/CAdUiTabMainDialog.h"
#include "host/ui/CColorDialog.h"
#include "host/ui/CFileDialog.h"
#include "host/ui/CMenu.h"
#include "host/ui/UiTestSupport.h"
#include "host/ui/UserInput.h"

#include <filesystem>
#include <fstream>

namespace
{
// The ids are repeated as plain numbers in the probe classes, the answers and the expected output,
// so they change together. GROUP on 303 starts the radio group, which makes 303 choice 0 and 304
// choice 1.
constexpr const char* kResources = R"(
DIALOG 300 0 0 200 150
  CAPTION "Probe"
  TEXT -1 5 5 40 8 "Amount:"
  EDIT 301 50 5 40 12 ""
  CHECKBOX 302 5 20 60 10 "Flag"
  RADIO 303 5 35 60 10 "Left" GROUP
  RADIO 304 5 47 60 10 "Right"
  COMBOLIST 305 5 60 60 40 ""
  SLIDER 306 5 80 100 15 ""
  SWATCH 307 120 80 20 20 ""
  BUTTON 308 5 100 40 14 "Press"
  DEFBUTTON 1 100 130 40 14 "OK"
  BUTTON 2 150 130 40 14 "Cancel"
END
DIALOG 400 0 0 220 160
  CAPTION "Tabs"
  TAB 401 5 5 210 120 ""
  DEFBUTTON 1 100 130 40 14 "OK"
  BUTTON 2 150 130 40 14 "Cancel"
END
DIALOG 410 0 0 200 100
  CHILD
  TEXT -1 5 5 40 8 "Name:"
  EDIT 411 50 5 60 12 ""
END
DIALOG 420 0 0 200 100
  CHILD
  CHECKBOX 421 5 5 60 10 "Other"
END
DIALOG 500 0 0 200 40
  CHILD
  BUTTON 501 5 5 50 14 "Options..."
END
MENU 600
  POPUP "Scale"
    ITEM 32771 "1000"
    ITEM 32772 "1"
  END
END
)";

// A dialog whose edit box keeps its number between 0 and 9, as a slider's box would.
class CDlgProbe : public CDialog
{
  public:
    CDlgProbe() : CDialog(300) {}
    // Written by the data exchange, so the tests read it after DoModal returns; a cancelled dialog
    // leaves the initial 0.
    int m_check = 0;
    int m_radio = 0;
    // Counts every EN_CHANGE of box 301, including those the handler's own correction raises.
    int changes = 0;
    int clicks = 0;
    int swatchClicks = 0;
    int scrolls = 0;
    CSliderCtrl m_slider;

  protected:
    // DDX_Radio is given the first button of the group and stores the zero-based index of the
    // checked one, not a control id.
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, 306, m_slider);
        DDX_Check(dx, 302, m_check);
        DDX_Radio(dx, 303, m_radio);
    }
    BOOL OnInitDialog() override
    {
        // The base call runs the first data exchange, which attaches m_slider to control 306.
        CDialog::OnInitDialog();
        // No member is attached to 305, so the cast relies on the model itself supplying a
        // CComboBox object for a COMBOLIST control.
        auto* combo = static_cast<CComboBox*>(GetDlgItem(305));
        combo->AddString(L"zero");
        combo->AddString(L"one");
        combo->AddString(L"two");
        // Three strings give the indices 0 to 2; index 3 is the first one that must be refused.
        combo->SetCurSel(0);
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // For a control's notification the low word of wParam is the control id and the high word
        // the notification code.
        if (LOWORD(wParam) == 301 && HIWORD(wParam) == EN_CHANGE)
        {
            // Counted before the correction, because SetDlgItemText enters this handler again: 42
            // makes it 1, the replacement 9 makes it 2, and 9 is not above 9, so the nesting stops
            // there.
            ++changes;
            CString text;
            GetDlgItemText(301, text);
            // The empty text is ruled out first because std::stoi throws when there is no number
            // to read.
            if (!text.empty() && text != L"0" && std::stoi(text) > 9)
                SetDlgItemText(301, L"9");
            return TRUE;
        }
        if (LOWORD(wParam) == 308 && HIWORD(wParam) == BN_CLICKED)
            return ++clicks, TRUE;
        if (LOWORD(wParam) == 307 && HIWORD(wParam) == STN_CLICKED)
            return ++swatchClicks, TRUE;
        // OK and Cancel arrive here too; without the base call they would not end the dialog.
        return CDialog::OnCommand(wParam, lParam);
    }
    void OnHScroll(UINT code, UINT position, CWnd* bar) override
    {
        // Comparing addresses works because DDX_Control made m_slider the object of control 306.
        if (bar == &m_slider)
            ++scrolls;
        CDialog::OnHScroll(code, position, bar);
    }
};

// The resources member is built before each test body and released after it, so the templates
// outlive every dialog local to a test.
class DialogModel : public ::testing::Test
{
  protected:
    UiResourceScope resources{kResources};
};

TEST_F(DialogModel, ProgramSetTextRaisesChangeAndTheClampLoopEnds)
{
    // The one test that checks the parse itself, so a mistake in the resource text shows up here
    // with its message.
    ASSERT_TRUE(resources.parsed()) << resources.error();
    TerminalDialogScope terminal({"301 = 42", "ok"});
    CDlgProbe dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The user's 42 and the program's replacement 9 each raise one change.
    EXPECT_EQ(dialog.changes, 2);
    // The spacing is part of the expectation: id, label and kind stand in fixed columns. The label
    // "Amount:" comes from the static text before the box.
    EXPECT_NE(terminal.output().find("301   Amount:                    edit    \"9\""),
              std::string::npos)
        << terminal.output();
}

// Each answer must reach the probe as the message a user's action would raise. "select 303 1"
// names the group by its first button and checks the second, 304, hence m_radio 1.
TEST_F(DialogModel, AnswersGoThroughTheControlsMessages)
{
    TerminalDialogScope terminal({"check Flag", "select 303 1", "select 305 2", "slide 306 40",
                                  "click 308", "click 307", "ok"});
    CDlgProbe dialog;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_check, 1);
    EXPECT_EQ(dialog.m_radio, 1);
    EXPECT_EQ(dialog.clicks, 1);
    EXPECT_EQ(dialog.swatchClicks, 1);
    EXPECT_EQ(dialog.scrolls, 1);
    // DoModal has destroyed the windows by now, and the dialog and its attached slider object must
    // both have lost their handles.
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
    EXPECT_EQ(dialog.m_slider.GetSafeHwnd(), nullptr);
}

// The script ends without ok or cancel. The box was checked in its window, but cancelling skips
// the exchange that would copy this to m_check.
TEST_F(DialogModel, EndOfInputCancels)
{
    TerminalDialogScope terminal({"check 302"});
    CDlgProbe dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_check, 0);
}

// A refused answer prints its reason after "! " and the dialog goes on, so one run covers them
// all. 101 is one past the slider's default maximum of 100, and 3 one past the last combo index.
TEST_F(DialogModel, RefusedAnswersSayWhy)
{
    TerminalDialogScope terminal(
        {"999 = 1", "302 = 7", "select 305 3", "slide 306 101", "frobnicate", "cancel"});
    CDlgProbe dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    const std::string out = terminal.output();
    EXPECT_NE(out.find("! no control '999' here"), std::string::npos) << out;
    EXPECT_NE(out.find("! a check box takes 0 or 1"), std::string::npos);
    EXPECT_NE(out.find("! control 305 cannot take 3 now"), std::string::npos);
    EXPECT_NE(out.find("! control 306 cannot take 101 now"), std::string::npos);
    EXPECT_NE(out.find("! answers: ID = text"), std::string::npos);
}

// One text with the signedness asked for, whether it must translate, and the number expected if it
// does.
struct IntCase
{
    const wchar_t* text;
    BOOL isSigned;
    BOOL translated;
    int value;
};

// Leading blanks and a sign are accepted, but any trailing character refuses the whole text: "12a"
// gives 0, not 12. 2147483648 is one more than a 32-bit int holds, and "-3" fails only because
// that row asks for an unsigned number.
const IntCase kIntCases[] = {
    {L"12", TRUE, TRUE, 12},         {L"  -3 ", TRUE, TRUE, -3}, {L"+4", TRUE, TRUE, 4},
    {L"", TRUE, FALSE, 0},           {L"abc", TRUE, FALSE, 0},   {L"1.5", TRUE, FALSE, 0},
    {L"12a", TRUE, FALSE, 0},        {L"-3", FALSE, FALSE, 0},   {L"99999999999", TRUE, FALSE, 0},
    {L"2147483648", TRUE, FALSE, 0},
};

TEST_F(DialogModel, GetDlgItemIntReadsWholeNumbersOnly)
{
    TerminalDialogScope terminal;
    CDialog dialog(300);
    // Holds the root window, as no DoModal runs here to create and destroy it.
    std::unique_ptr<HWND__> window;
    createDialogWindow(dialog, *AfxFindDialogTemplate(300), nullptr, nullptr, window);
    for (const IntCase& row : kIntCases)
    {
        dialog.SetDlgItemText(301, row.text);
        // Starts as neither TRUE nor FALSE, so a call that leaves the flag unwritten fails the
        // comparison below.
        BOOL translated = 2;
        const int value = static_cast<int>(dialog.GetDlgItemInt(301, &translated, row.isSigned));
        EXPECT_EQ(translated, row.translated)
            << "text '" << std::string(row.text, row.text + wcslen(row.text)) << "'";
        EXPECT_EQ(value, row.translated ? row.value : 0);
    }
    destroyWindowTree(window.get());
}

// Tab dialog: page 0 refuses to be left while its name is empty.
class CPageName : public CAcUiTabChildDialog
{
  public:
    int validations = 0;
    // Filling the controls is not counted. When saving, the result is the verdict: FALSE for an
    // empty name keeps the page in front.
    BOOL ExchangeData(BOOL save) override
    {
        if (!save)
            return UpdateData(FALSE);
        ++validations;
        CString text;
        GetDlgItemText(411, text);
        return !text.empty();
    }
};

class CPageOther : public CAcUiTabChildDialog
{
};

class CDlgTabs : public CAcUiTabMainDialog
{
  public:
    CDlgTabs() : CAcUiTabMainDialog(400) {}
    CAdUiTab m_tab;
    CPageName name;
    CPageOther other;
    int helps = 0;

  protected:
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, 401, m_tab); }
    BOOL OnInitDialog() override
    {
        // Has to come first: m_tab gets its window only through DoDataExchange, and the tabs added
        // below need that window.
        CAcUiTabMainDialog::OnInitDialog();
        SetAcadTabPointer(&m_tab);
        AddTab(0, L"Name", 410, &name);
        AddTab(1, L"Other", 420, &other);
        return TRUE;
    }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        // TCN_SELCHANGING comes before the switch, so GetActiveTab still names the page being
        // left. A result of 1 forbids the change, 0 allows it.
        if (header->code == TCN_SELCHANGING)
        {
            *result = GetDialogPointer(GetActiveTab())->ValidateData() ? 0 : 1;
            return TRUE;
        }
        return CAcUiTabMainDialog::OnNotify(wParam, lParam, result);
    }
    BOOL OnHelpInfo(HELPINFO*) override { return ++helps, TRUE; }
};

// The first "tab 1" is refused because the name is empty; after "Name = Joe" the second succeeds,
// which makes two validations. "Name" finds the edit box by the label in front of it.
TEST_F(DialogModel, TabSwitchAsksTheDialogAndMayBeRefused)
{
    TerminalDialogScope terminal({"tab 1", "Name = Joe", "help", "tab 1", "check Other", "ok"});
    CDlgTabs dialog;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.name.validations, 2);
    EXPECT_EQ(dialog.helps, 1); // from the page's focused box up to the main dialog
    const std::string out = terminal.output();
    // Brackets mark the selected tab. This line comes from the form printed at the start, the next
    // one from the output after the switch.
    EXPECT_NE(out.find("401   tabs                       [0 Name]  1 Other"), std::string::npos)
        << out;
    EXPECT_NE(out.find("401   tabs                       0 Name  [1 Other]"), std::string::npos)
        << out;
    EXPECT_NE(out.find("421   Other                      check   [x]"), std::string::npos) << out;
}

// Control 421 belongs to page 1, and page 0 is the one shown at the start, so its id must not be
// found.
TEST_F(DialogModel, HiddenPagesControlsAreOutOfReach)
{
    TerminalDialogScope terminal({"check 421", "cancel"});
    CDlgTabs dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_NE(terminal.output().find("! no control '421' here"), std::string::npos);
}

// The options button of a file dialog stays under the standard Cancel button.
class CDlgFileProbe : public CFileDialog
{
  public:
    // FALSE makes it a save dialog, "wrl" is the extension added to a bare name, and
    // OFN_OVERWRITEPROMPT brings up the question the save tests answer.
    CDlgFileProbe()
        : CFileDialog(FALSE, L"wrl", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                      L"VRML (*.wrl)|*.wrl||")
    {
        // Names the child template, which must be known before the windows are created.
        SetTemplate(500, 500);
    }
    int sizes = 0;

  protected:
    // The dialog object is the child window; the standard buttons belong to its parent, the frame.
    // That is why Cancel is looked up through GetParent and 501 directly.
    void OnSize(UINT type, int cx, int cy) override
    {
        CFileDialog::OnSize(type, cx, cy);
        ++sizes;
        CWnd* cancel = GetParent()->GetDlgItem(IDCANCEL);
        CWnd* button = GetDlgItem(501);
        CRect rect;
        cancel->GetWindowRect(&rect);
        // GetWindowRect gives screen coordinates, while SetWindowPos places a child in its
        // parent's client coordinates.
        ScreenToClient(&rect);
        button->SetWindowPos(nullptr, rect.left, rect.top + 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
};

// Creating the windows lays them out once and layoutWindows a second time, so two sizes are
// expected. The button must have followed Cancel to its new place.
TEST_F(DialogModel, FileDialogChildHearsEveryLayout)
{
    TerminalDialogScope terminal;
    CDlgFileProbe dialog;
    ASSERT_TRUE(dialog.createWindows({600, 400}));
    dialog.layoutWindows({800, 500});
    EXPECT_EQ(dialog.sizes, 2);
    CRect cancel, button;
    dialog.GetParent()->GetDlgItem(IDCANCEL)->GetWindowRect(&cancel);
    dialog.GetDlgItem(501)->GetWindowRect(&button);
    EXPECT_EQ(button.left, cancel.left);
    EXPECT_EQ(button.top, cancel.top + 30);
    dialog.destroyWindows();
}

// "old" becomes old.wrl, which exists. Answering no returns to the file dialog with the name still
// in its box, so a plain ok raises the question again, and yes accepts it.
TEST_F(DialogModel, SaveDialogAsksBeforeReplacingAndAddsTheExtension)
{
    const auto folder = std::filesystem::temp_directory_path() / "lumora_ui_file_dialog";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "old.wrl") << "x";
    TerminalDialogScope terminal({"1152 = old", "ok", "no", "ok", "yes"});
    CDlgFileProbe dialog;
    dialog.m_ofn.lpstrInitialDir = folder.wstring();
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), (folder / "old.wrl").wstring());
    EXPECT_NE(terminal.output().find("[Confirm Save As] old.wrl already exists."),
              std::string::npos);
    // Nothing left over shows that the question was asked exactly as often as the script answers
    // it.
    EXPECT_EQ(terminal.input().left(), 0u);
    std::filesystem::remove_all(folder);
}

// A folder is no file name: "DIR/" became a hidden "DIR/.wrl" and "DIR" a "DIR.wrl" beside it.
// Answers are taken in any case.
TEST_F(DialogModel, SaveDialogRefusesAFolderAndTakesAnswersInAnyCase)
{
    const auto folder = std::filesystem::temp_directory_path() / "lumora_ui_file_dialog_folder";
    // Clears what an interrupted run may have left, since the check for an empty "sub" depends on
    // a fresh folder.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "sub");
    std::ofstream(folder / "old.wrl") << "x";
    // "sub/" and "sub" are neither assignments nor verbs, so the dialog takes them as typed file
    // names.
    TerminalDialogScope terminal({"sub/", "sub", "1152 = old", "OK", "No", "Ok", "YES"});
    CDlgFileProbe dialog;
    dialog.m_ofn.lpstrInitialDir = folder.wstring();
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), (folder / "old.wrl").wstring());
    const std::string out = terminal.output();
    EXPECT_NE(out.find("! sub/ is a folder; give the file's name: 1152 = NAME"), std::string::npos)
        << out;
    EXPECT_NE(out.find("! sub is a folder; give the file's name: 1152 = NAME"), std::string::npos)
        << out;
    EXPECT_EQ(terminal.input().left(), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(folder / "sub"));

    TerminalDialogScope cancelling({"Cancel"});
    CDlgFileProbe cancelled;
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    std::filesystem::remove_all(folder);
}

TEST_F(DialogModel, CommonDialogsAndMenusAnswerFromTheTerminal)
{
    // Consumed in order by the two colour dialogs, the two menu passes and the message box; adding
    // a step means adding its answer in the same place.
    TerminalDialogScope terminal({"10,20,30", "cancel", "2", "cancel", "ok"});
    CColorDialog chosen(RGB(1, 2, 3), CC_RGBINIT | CC_FULLOPEN);
    ASSERT_EQ(chosen.DoModal(), IDOK);
    EXPECT_EQ(chosen.GetColor(), RGB(10, 20, 30));
    CColorDialog cancelled(RGB(1, 2, 3), CC_RGBINIT);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.GetColor(), RGB(1, 2, 3));

    // Answer 2 picks the second item, whose command is 32772; cancel makes the menu return 0.
    for (UINT expected : {32772u, 0u})
    {
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(600));
        // With TPM_RETURNCMD the call returns the chosen command instead of sending it, which is
        // why no owner window is needed.
        EXPECT_EQ(static_cast<UINT>(menu.GetSubMenu(0)->TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY,
                                                                       0, 0, nullptr)),
                  expected);
        menu.DestroyMenu();
    }
    EXPECT_EQ(liveMenuCount(), 0);

    EXPECT_EQ(AfxMessageBox(L"Two\nlines", MB_ICONINFORMATION), IDOK);
    const std::string out = terminal.output();
    EXPECT_NE(out.find("  1) 1000\n  2) 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("[Lumora] Two\nlines\n"), std::string::npos) << out;
}

// The first move makes the tracker take the capture. The second is aimed at the edit box but must
// arrive at the tracker.
TEST_F(DialogModel, MouseCaptureSendsMovesToTheCapturingWindow)
{
    TerminalDialogScope terminal;
    struct Tracker : CStatic
    {
        std::vector<CPoint> moves;
        void OnMouseMove(UINT, CPoint point) override
        {
            moves.push_back(point);
            SetCapture();
        }
    } tracker;
    CDlgProbe dialog;
    std::unique_ptr<HWND__> window;
    createDialogWindow(dialog, *AfxFindDialogTemplate(300), nullptr, nullptr, window);
    // Makes the tracker the object of the swatch, so that window's messages reach its OnMouseMove.
    tracker.SubclassDlgItem(307, &dialog);
    userMoveMouse(tracker.GetSafeHwnd(), CPoint(2, 3));
    EXPECT_EQ(GetCapture(), tracker.GetSafeHwnd());
    // A move over another control goes to the capturing one, in its own coordinates.
    HWND edit = dialog.GetDlgItem(301)->GetSafeHwnd();
    userMoveMouse(edit, CPoint(0, 0));
    ASSERT_EQ(tracker.moves.size(), 2u);
    // Both controls are children of the same dialog, so the edit box's left corner lies at the
    // difference of their left edges. The box stands left of the swatch, which makes x negative.
    EXPECT_EQ(tracker.moves[1].x, edit->rect.left - tracker.GetSafeHwnd()->rect.left);
    // The capture is shared by all windows, so it is given up before the window holding it is
    // destroyed.
    ReleaseCapture();
    destroyWindowTree(window.get());
}
} // namespace
