/*
 * Turns command line assignments into answers for the options dialog's form and runs the dialog
 * with them. runOptionsCommand parses the whole line before it loads the module, translates
 * control names to numbers and hands the answers to fillOptionsDialog. That function installs its
 * own input, console sink and message box handler for the time of the dialog. The console text
 * closes the loop: BatchAnswers looks through what the form has printed before it gives the next
 * answer, so a refusal stops the rest.
 */
#include "cli/OptionsBatch.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <string_view>
#include <utility>

#include "base/ModuleResources.h"
#include "cli/LoadedModule.h"
#include "cli/UsageError.h"
#include "host/ed/AcEdCommandLine.h"
#include "host/ed/AcEdConsole.h"
#include "host/ed/AcEdInput.h"
#include "host/ui/MessageBoxW.h"
#include "host/win/WideText.h"
#include "prefs/LumoraPreferences.h"
#include "ui/DialogCommands.h"
#include "ui/DialogControlIds.h"

namespace
{
const char* const kOptionsUsage =
    "usage: lumora options [--tab N] [--set ID=VALUE]...\n"
    "\n"
    "Fills in the export options dialog without showing it: makes tab N active (0 Geometry,\n"
    "1 Format, 2 Advanced), sets each control ID of that page (its number, its name as in\n"
    "ui/DialogControlIds.h such as creaseAngle, or its label; an edit box takes the text, a\n"
    "check box 0 or 1, a list the index, a radio button the index of its group's button counted\n"
    "from the group's first), then presses OK. The page validates and stores the values as it\n"
    "does for a user.\n"
    "\n"
    "Exit status: 0 stored; 1 refused: the page's message, or the form's when an id is not on\n"
    "the page, a control does not take the value or the page cannot be left for tab N (values\n"
    "a page had stored before the refusal stay stored); 2 usage error.\n";

int usage(const char* text, const std::string& what)
{
    return usageError("lumora", what, text);
}

// Takes the text only as a whole: "2x" yields 2 but stops before the x, so the end check fails it.
// from_chars skips no blanks and takes no plus sign, so " 1" and "+1" fail as well, and a number
// too large for long long comes back as an error.
bool parseWhole(const std::string& text, long long& value)
{
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last && !text.empty();
}

// The answers of the batch, one a prompt. The form's refusal of one ("! no control ...") ends
// the dialog with Cancel: the answers after it were meant for a state the dialog is not in.
class BatchAnswers : public AcEdInput
{
  public:
    BatchAnswers(const std::vector<std::string>& lines, const std::string& printed)
        : m_lines(lines.begin(), lines.end()), m_printed(printed)
    {
    }

    Result readLine(const std::string&, std::string& line) override
    {
        if (formRefusal().empty() && !m_lines.empty())
        {
            line = m_lines.front();
            m_lines.pop_front();
            return Result::kLine;
        }
        // With m_cancels starting at 2, the first two calls that get here answer "cancel" and the
        // third ends the input, so a dialog that goes on asking cannot keep the batch running for
        // ever.
        if (m_cancels-- <= 0)
            return Result::kEnd;
        line = "cancel";
        return Result::kLine;
    }
    bool isInteractive() const override { return false; }

    // The first line the form refused an answer with, without its "! ".
    std::string formRefusal() const
    {
        for (std::size_t at = 0; at < m_printed.size();)
        {
            std::size_t end = m_printed.find('\n', at);
            if (end == std::string::npos)
                end = m_printed.size();
            // Only the start of a line counts. For "Tab\n! no control\n" the scan looks at 0,
            // moves on to 4 and returns "no control". The matched two characters hold no line
            // break, so `end` is at least at + 2 and the length cannot wrap.
            if (m_printed.compare(at, 2, "! ") == 0)
                return m_printed.substr(at + 2, end - at - 2);
            at = end + 1;
        }
        return {};
    }

  private:
    std::deque<std::string> m_lines;
    // A reference, not a copy: the console sink appends to the caller's string while the dialog
    // runs, and each readLine must see the text so far. The string has to outlive this object.
    const std::string& m_printed;
    int m_cancels = 2;
};
} // namespace

bool fillOptionsDialog(int tab, const std::vector<std::string>& answers, std::string& refusal)
{
    std::vector<std::string> lines;
    // The tab goes in first because the control numbers that follow belong to that page.
    if (tab >= 0)
        lines.push_back("tab " + std::to_string(tab));
    lines.insert(lines.end(), answers.begin(), answers.end());
    // OK; a page that refuses keeps the dialog open, and the cancel after it closes it.
    lines.push_back("ok");
    // The form is not shown; what it says is read for its refusals.
    std::string printed;
    BatchAnswers input(lines, printed);
    AcEdCommandLine& commandLine = AcEdCommandLine::instance();
    AcEdInput* previousInput = commandLine.input();
    commandLine.setInput(&input);
    AcEdConsole& console = AcEdConsole::instance();
    console.setTextSink([&printed](std::string_view text) { printed += text; });
    std::vector<std::string> messages;
    // Message boxes are answered with OK at once, as nobody is there to press a button, and their
    // texts are kept in the order they came.
    setMessageBoxHandler(
        [&messages](const wchar_t* text, const wchar_t*, UINT)
        {
            messages.push_back(wideToUtf8(text));
            return IDOK;
        });
    bool accepted = false;
    {
        const CResourceScope resources;
        accepted = showOptionsDialog();
    }
    // The sink and the handler capture locals by reference and the command line points at `input`,
    // so all three must be taken out before this function returns.
    setMessageBoxHandler(nullptr);
    console.setTextSink(nullptr);
    commandLine.setInput(previousInput);
    refusal = input.formRefusal();
    // The form's refusal stands first, then each message on a line of its own.
    for (const std::string& message : messages)
        refusal += (refusal.empty() ? "" : "\n") + message;
    // Any text collected here makes the result false, even when the dialog closed with OK.
    if (!refusal.empty())
        return false;
    if (!accepted)
        refusal = "the options dialog refused the values (a number out of its range, or a control "
                  "that cannot take the value)";
    return accepted;
}

int runOptionsCommand(int argc, const char* const* argv)
{
    int tab = -1;
    std::vector<std::pair<std::string, std::string>> assignments;
    for (int i = 0; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "-h" || argument == "--help")
        {
            std::fputs(kOptionsUsage, stdout);
            return 0;
        }
        // Checked for both options here, so the branches below can read argv[++i] without a check
        // of their own.
        if ((argument == "--tab" || argument == "--set") && i + 1 >= argc)
            return usage(kOptionsUsage, "missing value after '" + argument + "'");
        if (argument == "--tab")
        {
            long long index = 0;
            if (!parseWhole(argv[++i], index) || index < 0 || index > 2)
                return usage(kOptionsUsage, "--tab takes 0, 1 or 2");
            tab = static_cast<int>(index);
        }
        else if (argument == "--set")
        {
            const std::string assignment = argv[++i];
            const std::size_t equals = assignment.find('=');
            // The first equals sign splits: "19005=a=b" gives the ID "19005" and the value "a=b",
            // and "19005=" gives an empty value. "=x" has no ID and is a usage error.
            if (equals == std::string::npos || equals == 0)
                return usage(kOptionsUsage, "--set takes ID=VALUE, not '" + assignment + "'");
            assignments.push_back({assignment.substr(0, equals), assignment.substr(equals + 1)});
        }
        else
            return usage(kOptionsUsage, "unexpected argument '" + argument + "'");
    }
    LoadedModule module;
    std::string error;
    if (!module.load(error))
    {
        std::fprintf(stderr, "lumora: %s\n", error.c_str());
        return 1;
    }
    // A control named as in the ids header is numbered for the page the answers go to.
    const int page = tab >= 0 ? tab : LumoraPreferences::getInstance()->defaultOptionsTab();
    std::vector<std::string> answers;
    for (const auto& [control, value] : assignments)
    {
        // Where the lookup gives 0 the text goes on as typed, so the form itself matches it or
        // refuses it with its own message.
        const int id = optionsPageControlId(page, control);
        answers.push_back((id != 0 ? std::to_string(id) : control) + " = " + value);
    }
    std::string refusal;
    if (fillOptionsDialog(tab, answers, refusal))
        return 0;
    std::fprintf(stderr, "lumora: %s\n", refusal.c_str());
    return 1;
}
