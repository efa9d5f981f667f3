/*
 * Shows dialogs, message boxes, colour choices, menus and file dialogs as text and turns typed
 * lines into user actions. Modal dialogs and file dialogs share answerLoop, which prints the form,
 * reads a line, applies it through the user functions of UserInput.h and prints what changed. The
 * simpler boxes each have a loop of their own that repeats until an answer fits. The line input is
 * shared, so one script feeds nested boxes in the order they open. When input ends, each loop
 * finishes with a cancelling or declining result where there is one, so none waits forever.
 */
#include "host/ui/TerminalDialogBackend.h"

#include <cstdlib>
#include <map>

#include "host/ed/AcEdConsole.h"
#include "host/ui/CDialog.h"
#include "host/ui/CFileDialog.h"
#include "host/ui/TerminalForm.h"
#include "host/ui/UiLineInput.h"
#include "host/ui/UserInput.h"
#include "host/win/WideText.h"

namespace
{
// Strips blanks and tabs only; a text of nothing else becomes empty.
std::string trimmed(const std::string& text)
{
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Answers are words a person types: "OK", "Cancel" and "yes" are the same in any case.
std::string lowered(std::string text)
{
    // Changes ASCII letters only, so the bytes of other UTF-8 characters pass through intact.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The whole text must be a number: "12a" stops at the a and fails. strtol returns its extreme
// value on overflow, which the range test also refuses. On failure value keeps what it had.
bool parseInt(const std::string& text, int& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (*end || parsed < -100000 || parsed > 100000)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

// Splits "select Some label 2" into the control part and the number at its end.
bool splitTrailingNumber(const std::string& rest, std::string& control, int& number)
{
    // Splits at the last blank because a label may contain blanks itself. A text without one, such
    // as "303", lacks the control or the number and is refused.
    const std::size_t blank = rest.find_last_of(" \t");
    if (blank == std::string::npos)
        return false;
    control = trimmed(rest.substr(0, blank));
    return !control.empty() && parseInt(trimmed(rest.substr(blank + 1)), number);
}

// Looks only at the dialog's direct children and takes the first visible tab control; null when
// there is none.
HWND firstTab(HWND dialog)
{
    for (const auto& child : dialog->children)
        if (child->windowClass == WindowClass::kTab && child->visible)
            return child.get();
    return nullptr;
}

// `ID = value` for every kind of control.
std::string assign(HWND control, const std::string& value)
{
    // The result is empty on success, else the reason, which answerLoop prints after "! ".
    int number = 0;
    switch (control->windowClass)
    {
    case WindowClass::kEdit:
        return userTypeText(control, utf8ToWide(value)) ? "" : "the box cannot be typed into now";
    case WindowClass::kCheckBox:
        // Compared as text, so "01" or "yes" is refused rather than read as a state.
        if (value != "0" && value != "1")
            return "a check box takes 0 or 1";
        return userSetCheck(control, value == "1") ? "" : "the check box cannot be changed now";
    case WindowClass::kRadioButton:
    case WindowClass::kComboList:
    case WindowClass::kTab:
        // The number is a zero-based index: within the group for a radio button, among the items
        // for a list or tab control.
        if (!parseInt(value, number))
            return "this control takes the index of a choice";
        return userSelect(control, number) ? "" : "there is no choice " + value + " here";
    case WindowClass::kSlider:
    case WindowClass::kUpDown:
        if (!parseInt(value, number))
            return "this control takes a whole number";
        return userSlide(control, number) ? "" : "the position " + value + " is out of range";
    default:
        return "this control takes no value";
    }
}

std::string describeMissing(const std::string& name)
{
    return "no control '" + name + "' here";
}

// Whether `answer` has the form of a form answer (an assignment or one of the verbs).
bool isFormAnswer(const std::string& answer)
{
    // An equals sign anywhere makes it an assignment, so in a file dialog such a line is not taken
    // as a typed name.
    if (answer.find('=') != std::string::npos)
        return true;
    // Without a blank, find gives npos and substr returns the whole answer.
    const std::string verb = lowered(answer.substr(0, answer.find(' ')));
    for (const char* known :
         {"ok", "cancel", "help", "show", "tab", "select", "slide", "check", "uncheck", "click"})
        if (verb == known)
            return true;
    return false;
}
} // namespace

// A null stream sends the output to the host's console instead.
TerminalDialogBackend::TerminalDialogBackend(std::FILE* out) : m_out(out) {}

SIZE TerminalDialogBackend::dialogBaseUnits(const LOGFONT& font)
{
    // The classic 8-point dialog font measures 6 by 13 pixels; other sizes scale with it.
    const LONG height = font.lfHeight < 0 ? -font.lfHeight : (font.lfHeight ? font.lfHeight : 11);
    // A height of 11 gives 6 by 13 and 22 gives 12 by 26. The lower bound of 1 matters for tiny
    // fonts: height 1 would otherwise give a width of 0.
    return {std::max<LONG>(1, height * 6 / 11), std::max<LONG>(1, height * 13 / 11)};
}

SIZE TerminalDialogBackend::textExtent(const LOGFONT& font, std::wstring_view text)
{
    // Every character counts as one average width, so the extent depends on the length of the text
    // and not on its letters.
    const SIZE base = dialogBaseUnits(font);
    return {base.cx * static_cast<LONG>(text.size()), base.cy};
}

void TerminalDialogBackend::print(const std::string& text)
{
    if (!m_out)
    {
        AcEdConsole::instance().print(text);
        return;
    }
    std::fputs(text.c_str(), m_out);
    // Flushed at once so that the text is visible before the next line is awaited.
    std::fflush(m_out);
}

// False means that input has ended, which callers must keep apart from an empty answer: that one
// returns true with an empty text.
bool TerminalDialogBackend::readAnswer(const std::string& prompt, std::string& answer)
{
    if (m_out)
        std::fflush(m_out);
    if (!AfxGetLineInput().readLine(prompt, answer))
        return false;
    answer = trimmed(answer);
    return true;
}

std::string TerminalDialogBackend::applyAnswer(HWND dialog, const std::string& answer)
{
    // The equals sign is looked for before any verb, and only the first one splits: "301 = a=b"
    // puts "a=b" into the box.
    const std::size_t equals = answer.find('=');
    if (equals != std::string::npos)
    {
        const std::string name = trimmed(answer.substr(0, equals));
        HWND control = findDialogControl(dialog, utf8ToWide(name));
        if (!control)
            return describeMissing(name);
        if (!isReachable(control))
            return "control " + name + " is disabled";
        return assign(control, trimmed(answer.substr(equals + 1)));
    }
    const std::size_t blank = answer.find(' ');
    const std::string verb = lowered(answer.substr(0, blank));
    const std::string rest = blank == std::string::npos ? "" : trimmed(answer.substr(blank + 1));
    // The verb counts only when it stands alone; "ok now" falls through to the list of answers at
    // the end.
    if (verb == "ok" && rest.empty())
    {
        userPressOk(dialog);
        return {};
    }
    if (verb == "cancel" && rest.empty())
    {
        userPressCancel(dialog);
        return {};
    }
    if (verb == "help" && rest.empty())
    {
        userPressHelp(dialog);
        return {};
    }
    if (verb == "tab")
    {
        int index = 0;
        HWND tab = firstTab(dialog);
        if (!tab)
            return "this dialog has no tabs";
        if (!parseInt(rest, index) || !userChooseTab(tab, index))
            return "there is no tab '" + rest + "'";
        // A page may refuse to be left. The choice itself was then valid, so only the unchanged
        // selection shows the refusal.
        if (tab->selection != index)
            return "the page shown does not let go; tab " + rest + " is not shown";
        return {};
    }
    if (verb == "select" || verb == "slide")
    {
        std::string name;
        int number = 0;
        if (!splitTrailingNumber(rest, name, number))
            return verb + " needs a control and a number";
        HWND control = findDialogControl(dialog, utf8ToWide(name));
        if (!control)
            return describeMissing(name);
        // userSelect and userSlide decide whether the control can take the number; false becomes
        // the message below.
        const bool done =
            verb == "select" ? userSelect(control, number) : userSlide(control, number);
        return done ? "" : "control " + name + " cannot take " + std::to_string(number) + " now";
    }
    if (verb == "check" || verb == "uncheck" || verb == "click")
    {
        // These verbs take no number, so all the rest names the control, blanks included.
        HWND control = findDialogControl(dialog, utf8ToWide(rest));
        if (!control)
            return describeMissing(rest);
        const bool done =
            verb == "click" ? userClick(control) : userSetCheck(control, verb == "check");
        return done ? ""
                    : "control " + rest + " cannot be " +
                          (verb == "click" ? "clicked" : verb + "ed") + " now";
    }
    return "answers: ID = text, check ID, uncheck ID, select ID N, slide ID N, click ID, tab N, "
           "ok, "
           "cancel, help, show";
}

// done tells when the dialog is over. special sees each answer except "show" before the form does
// and returns true when it has dealt with it; otherwise a non-empty answer goes to applyAnswer.
template <typename Done, typename Special>
void TerminalDialogBackend::answerLoop(HWND dialog, Done done, Special special)
{
    // Keeps the lines as last compared, so that later rounds can print only the differences.
    std::vector<FormLine> shown = formLines(dialog);
    std::string text;
    for (const FormLine& line : shown)
        text += line.text + "\n";
    print(text);
    // Tested before the first read, since a dialog may already have ended and must then not use up
    // a line of the script.
    while (!done())
    {
        std::string answer;
        if (!readAnswer("dialog> ", answer))
        {
            print("(end of input: cancel)\n");
            // Pressing Cancel ends an ordinary dialog. A file dialog is over only when its own
            // result is set, so special then receives the word as well.
            userPressCancel(dialog);
            if (!done())
                special(std::string("cancel"));
            return;
        }
        // The call in the condition does real work: a file dialog treats an empty line as Enter.
        // An ordinary dialog returns false and is simply asked again.
        if (answer.empty() && !special(answer))
            continue;
        // Reached only when special took the empty line, so there is nothing left to apply.
        if (answer.empty())
        {
            if (done())
                return;
            continue;
        }
        if (lowered(answer) == "show")
        {
            print(formText(dialog));
            continue;
        }
        std::string refusal;
        if (!special(answer))
            refusal = applyAnswer(dialog, answer);
        if (!refusal.empty())
            print("! " + refusal + "\n");
        // Checked before the form is read again, so no changes are printed for a dialog that has
        // ended.
        if (done())
            return;
        // What changed: the whole form when other controls show (a new page), else the lines.
        std::vector<FormLine> now = formLines(dialog);
        // Lines are paired by position, which only makes sense while the same controls stand in
        // the same order.
        bool sameControls = now.size() == shown.size();
        for (std::size_t i = 0; sameControls && i < now.size(); ++i)
            sameControls = now[i].control == shown[i].control;
        std::string changes;
        // The order of the test matters: when the controls differ, shown may be shorter than now,
        // and shown[i] is not read.
        for (std::size_t i = 0; i < now.size(); ++i)
            if (!sameControls || now[i].text != shown[i].text)
                changes += now[i].text + "\n";
        print(changes);
        shown = std::move(now);
    }
}

// special declines everything, so each non-empty answer is a form answer and empty lines are
// ignored.
void TerminalDialogBackend::runModal(CDialog& dialog)
{
    answerLoop(
        dialog.GetSafeHwnd(), [&dialog] { return dialog.hasEnded(); },
        [](const std::string&) { return false; });
}

int TerminalDialogBackend::messageBox(HWND, const std::wstring& text, const std::wstring& caption,
                                      UINT type)
{
    print("[" + wideToUtf8(caption) + "] " + wideToUtf8(text) + "\n");
    // The mask drops the icon and default-button bits, so MB_YESNO with an icon still equals
    // MB_YESNO.
    const UINT buttons = type & MB_TYPEMASK;
    const bool asks = buttons == MB_YESNO;
    const bool cancels = buttons == MB_OKCANCEL;
    const std::string answers = asks ? "yes or no" : cancels ? "ok or cancel" : "ok";
    for (;;)
    {
        std::string answer;
        // End of input counts as the declining answer: no for a question, cancel where offered,
        // and ok when that is the only button.
        if (!readAnswer(answers + "> ", answer))
            return asks ? IDNO : cancels ? IDCANCEL : IDOK;
        const std::string word = lowered(answer);
        if (asks && (word == "yes" || word == "y"))
            return IDYES;
        if (asks && (word == "no" || word == "n"))
            return IDNO;
        // An empty line presses OK, also in an OK and Cancel box, but a yes or no question needs a
        // word.
        if (!asks && (word == "ok" || word.empty()))
            return IDOK;
        if (cancels && word == "cancel")
            return IDCANCEL;
        print("! answer " + answers + "\n");
        // A script's line that answers no box was meant for what follows: it is read again
        // there, and the box ends as Escape ends it (a question is then no yes and no no, so
        // that nothing is discarded on a guess).
        if (AfxGetLineInput().giveBack(answer))
            return asks || cancels ? IDCANCEL : IDOK;
    }
}

// On entry color is the one to start from. It is written only when three valid numbers are given;
// "ok" accepts it as it is, while cancel and end of input return false.
bool TerminalDialogBackend::chooseColor(HWND, COLORREF& color)
{
    print("[Colour] " + std::to_string(GetRValue(color)) + "," + std::to_string(GetGValue(color)) +
          "," + std::to_string(GetBValue(color)) + " (" + colorText(color) +
          "); answer R,G,B or cancel\n");
    for (;;)
    {
        std::string answer;
        if (!readAnswer("colour> ", answer) || lowered(answer) == "cancel")
            return false;
        if (lowered(answer) == "ok")
            return true;
        int r = 0, g = 0, b = 0;
        char tail = 0;
        // The fourth field catches trailing text: "1,2,3x" fills four fields instead of three and
        // is refused. The ranges are checked before the cast to BYTE, which would turn 256 into 0.
        if (std::sscanf(answer.c_str(), "%d , %d , %d %c", &r, &g, &b, &tail) == 3 && r >= 0 &&
            r <= 255 && g >= 0 && g <= 255 && b >= 0 && b <= 255)
        {
            color = RGB(static_cast<BYTE>(r), static_cast<BYTE>(g), static_cast<BYTE>(b));
            return true;
        }
        print("! three numbers from 0 to 255, such as 98,131,217\n");
    }
}

UINT TerminalDialogBackend::trackPopupMenu(const MenuTemplate::Item& popup, int, int, HWND)
{
    // Holds the commands in the order of the printed numbers, so choice n is element n - 1.
    std::vector<UINT> commands;
    std::string text = "[" + wideToUtf8(popup.text.empty() ? L"Menu" : popup.text) + "]\n";
    for (const MenuTemplate::Item& item : popup.items)
    {
        // Separators and nested popups get no number, so the numbering runs on without gaps over
        // the items that can be chosen.
        if (item.separator || !item.items.empty())
            continue;
        commands.push_back(item.id);
        std::wstring label;
        // The ampersand marks a mnemonic and is not part of the visible label: "&Open" is printed
        // as "Open".
        for (wchar_t c : item.text)
            if (c != L'&')
                label += c;
        text += "  " + std::to_string(commands.size()) + ") " + wideToUtf8(label) + "\n";
    }
    print(text);
    for (;;)
    {
        std::string answer;
        // Zero means that nothing was chosen, whether by cancel, an empty line or the end of
        // input.
        if (!readAnswer("menu> ", answer) || lowered(answer) == "cancel" || answer.empty())
            return 0;
        int choice = 0;
        // For items 32771 and 32772, answer 2 passes the range test and returns element 1, 32772.
        if (parseInt(answer, choice) && choice >= 1 && choice <= static_cast<int>(commands.size()))
            return commands[static_cast<std::size_t>(choice - 1)];
        print("! a number from 1 to " + std::to_string(commands.size()) + ", or cancel\n");
    }
}

int TerminalDialogBackend::runFileDialog(CFileDialog& dialog)
{
    if (!dialog.createWindows({600, 400}))
        return IDCANCEL;
    // The loop runs on the frame because the file name box is one of its children.
    HWND frame = dialog.frame();
    std::string filters;
    for (const auto& [description, pattern] : dialog.filters())
        filters += (filters.empty() ? "" : ", ") + wideToUtf8(description);
    if (!filters.empty())
        print("types: " + filters + "\n");
    // Zero means still open; IDOK and IDCANCEL are both nonzero, so setting either one ends the
    // loop.
    int result = 0;
    answerLoop(
        frame, [&result] { return result != 0; },
        [&](const std::string& answer)
        {
            // Also receives the word answerLoop passes on at the end of input.
            if (lowered(answer) == "cancel")
            {
                result = IDCANCEL;
                return true;
            }
            HWND name = frame->child(CFileDialog::kFileNameEdit);
            // Any other line is typed into the file name box, which has the focus, and Enter
            // pressed; an empty line presses Enter on the name shown.
            const bool ok = lowered(answer) == "ok";
            // Assignments and the remaining verbs go back to applyAnswer, so "1152 = old" only
            // fills the box, while "old" alone fills it and presses Enter.
            if (!ok && !answer.empty() && isFormAnswer(answer))
                return false;
            if (!ok && !answer.empty() && name)
                userTypeText(name, utf8ToWide(answer));
            // Read back from the box rather than from the answer, so that "ok" and an empty line
            // use the name already there.
            const std::wstring typed = name ? name->text : L"";
            // On refusal result stays 0, so the dialog remains open and the hint tells how to give
            // another name.
            if (dialog.acceptPath(typed))
                result = IDOK;
            else if (dialog.isFolderName(typed))
                print("! " + wideToUtf8(typed) + " is a folder; give the file's name: " +
                      std::to_string(CFileDialog::kFileNameEdit) + " = NAME\n");
            else
                print("! give the file's name: " + std::to_string(CFileDialog::kFileNameEdit) +
                      " = NAME\n");
            // True even after a refusal, because the line has been used up and must not be applied
            // to the form as well.
            return true;
        });
    return result == IDOK ? IDOK : IDCANCEL;
}
