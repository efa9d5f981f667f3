/*
 * Serves prompts from one queue of waiting answers and reads a line from the input only when that
 * queue is empty. Program answers and words left over from a line share the queue; a flag on each
 * decides about echoing, joining and selective dropping. The mode of the prompt that causes a read
 * fixes how that line is cut. An end of the input is remembered, so later prompts that find the
 * queue empty get the end again.
 */
#include "host/ed/AcEdCommandLine.h"

#include "host/db/AdsCodes.h"
#include "host/ed/AcEdConsole.h"
#include "host/ed/AcEdInput.h"
#include "host/ed/acedGetVar.h"

namespace
{
// A variable that cannot be read counts as echo on; a successful read of 0 turns it off.
bool echoesProgramAnswers()
{
    resbuf value{};
    return acedGetVar(L"cmdecho", &value) != RTNORM || value.resval.rint != 0;
}

// Where the answer starting at `begin` ends, by the splitting rule.
std::size_t answerEnd(const std::string& line, std::size_t begin)
{
    std::size_t at = begin;
    int depth = 0;
    bool quoted = false;
    for (; at < line.size(); ++at)
    {
        const char c = line[at];
        // Parentheses inside quotes do not count. In "(a b) c" the blank at 2 is passed over at
        // depth 1 and the one at 5 ends the answer. A quote or form left open takes the rest of
        // the line.
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '(')
            ++depth;
        else if (!quoted && c == ')' && depth > 0)
            --depth;
        else if (!quoted && depth == 0 && (c == ' ' || c == '\t'))
            break;
    }
    return at;
}

std::string unquoted(std::string text)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}
} // namespace

AcEdCommandLine& AcEdCommandLine::instance()
{
    static AcEdCommandLine commandLine;
    return commandLine;
}

void AcEdCommandLine::setInput(AcEdInput* input)
{
    m_input = input;
    m_ended = false;
    m_pending.clear();
}

std::vector<std::string> AcEdCommandLine::splitAnswers(const std::string& line)
{
    std::vector<std::string> answers;
    std::size_t at = 0;
    do
    {
        const std::size_t end = answerEnd(line, at);
        answers.push_back(unquoted(line.substr(at, end - at)));
        // Steps over the blank: "LA Walls" gives 0 to 2, then 3 to 8, and stops at 9. Two blanks
        // in a row leave an empty answer between them.
        at = end + 1;
    } while (at <= line.size());
    // "LIST " ends its answer with the blank: no empty answer after a last blank.
    if (answers.size() > 1 && answers.back().empty() && !line.empty() &&
        (line.back() == ' ' || line.back() == '\t'))
        answers.pop_back();
    return answers;
}

void AcEdCommandLine::pushAnswers(const std::vector<std::string>& answers)
{
    // Pushing to the front in reverse keeps the first answer first, ahead of everything already
    // waiting.
    for (auto answer = answers.rbegin(); answer != answers.rend(); ++answer)
        m_pending.push_front({*answer, true});
}

void AcEdCommandLine::giveBack(const std::string& line)
{
    const std::vector<std::string> answers = splitAnswers(line);
    for (auto answer = answers.rbegin(); answer != answers.rend(); ++answer)
        m_pending.push_front({*answer, false});
}

void AcEdCommandLine::discardPending()
{
    m_pending.clear();
}

void AcEdCommandLine::dropProgramAnswers()
{
    std::erase_if(m_pending, [](const Pending& pending) { return pending.fromProgram; });
}

AcEdCommandLine::Result AcEdCommandLine::ask(const std::string& prompt, std::string& answer,
                                             Mode mode)
{
    AcEdConsole& console = AcEdConsole::instance();
    bool shownByInput = false;
    if (m_pending.empty())
    {
        if (m_input == nullptr || m_ended)
            return m_ended ? Result::kEnd : Result::kCancel;
        console.endLine();
        std::string line;
        const AcEdInput::Result read = m_input->readLine(prompt, line);
        if (read == AcEdInput::Result::kEnd)
        {
            m_ended = true;
            console.print(prompt);
            console.endLine();
            return Result::kEnd;
        }
        if (read == AcEdInput::Result::kCancel)
        {
            console.print((m_input->isInteractive() ? "" : prompt) + "*Cancel*");
            console.endLine();
            return Result::kCancel;
        }
        shownByInput = m_input->isInteractive();
        // Kept whole for a text prompt: splitting and joining again would turn tabs into blanks
        // and lose inner quotes.
        if (mode == Mode::kLine)
            m_pending.push_back({unquoted(line), false});
        else
            for (const std::string& text : splitAnswers(line))
                m_pending.push_back({text, false});
    }
    Pending next = std::move(m_pending.front());
    m_pending.pop_front();
    // A program's answer is complete as it stands, so it is neither extended nor used to extend a
    // typed one.
    if (mode == Mode::kLine && !next.fromProgram)
    {
        // A text prompt takes the rest of the line the answers came from.
        while (!m_pending.empty() && !m_pending.front().fromProgram)
        {
            next.text += " " + m_pending.front().text;
            m_pending.pop_front();
        }
    }
    // An interactive input has shown only the line just read; words left over from it are echoed
    // here when a later prompt takes them.
    if (!shownByInput && (!next.fromProgram || echoesProgramAnswers()))
    {
        console.endLine();
        console.print(prompt + next.text);
        console.endLine();
    }
    answer = next.text;
    return Result::kAnswer;
}
