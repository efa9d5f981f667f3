/*
 * Turns each answer given at the Command prompt into a call and tidies up after it. run() asks for
 * the answer, and execute() sends a form to the LISP evaluator and other text to runCommand(),
 * which picks a registered function, a LISP function or a host command. A depth counter tells the
 * outermost command from nested ones: after a nested command, clearing breaks, noting an ended
 * input and running queued expressions wait for the outer one. quit() just sets a flag, so the
 * loop stops once the running command has returned.
 */
#include "host/ed/AcEdCommandProcessor.h"

#include <algorithm>
#include <exception>

#include "host/ap/AcApDocManager.h"
#include "host/db/AcDbCaseFold.h"
#include "host/db/AdsCodes.h"
#include "host/ed/AcEdCommandLine.h"
#include "host/ed/AcEdCommandStack.h"
#include "host/ed/AcEdConsole.h"
#include "host/ed/AcEdInput.h"
#include "host/ed/AcEdLispEvaluator.h"
#include "host/ed/acedUsrBrk.h"
#include "host/ed/acutPrintf.h"
#include "host/win/CaseFold.h"
#include "host/win/WideText.h"

namespace
{
struct CommandName
{
    std::wstring bare;
    bool builtInOnly = false; // "." prefix
};

CommandName parseName(const std::wstring& name)
{
    CommandName parsed{name};
    // Two prefixes at most, in either order: "_.LINE" becomes "LINE" with builtInOnly set, "_LINE"
    // leaves it unset, and a third prefix stays part of the name.
    for (int i = 0; i < 2 && !parsed.bare.empty(); ++i)
    {
        if (parsed.bare.front() == L'.')
            parsed.builtInOnly = true;
        else if (parsed.bare.front() != L'_')
            break;
        parsed.bare.erase(0, 1);
    }
    return parsed;
}

// A command can end only at the Command prompt: the host closes an open line first.
void unknownCommand(const std::wstring& name)
{
    std::wstring upper = name;
    for (wchar_t& c : upper)
        c = hostFoldCase(c);
    acutPrintf(L"\nUnknown command \"%s\".  Type HELP for the commands.", upper.c_str());
}
} // namespace

AcEdCommandProcessor& AcEdCommandProcessor::instance()
{
    static AcEdCommandProcessor processor;
    return processor;
}

void AcEdCommandProcessor::addHostCommand(const std::wstring& name, HostCommand command)
{
    for (auto& [known, run] : m_hostCommands)
        if (acdbNamesEqual(known, name))
        {
            run = std::move(command);
            return;
        }
    m_hostCommands.emplace_back(name, std::move(command));
}

bool AcEdCommandProcessor::isHostCommand(const std::wstring& name) const
{
    const CommandName parsed = parseName(name);
    return std::any_of(m_hostCommands.begin(), m_hostCommands.end(),
                       [&](const auto& entry) { return acdbNamesEqual(entry.first, parsed.bare); });
}

// Expects a bare name: unlike isHostCommand(), it takes off no prefixes.
int AcEdCommandProcessor::runHost(const std::wstring& name)
{
    for (auto& [known, run] : m_hostCommands)
        if (acdbNamesEqual(known, name))
        {
            HostCommand command = run; // a command may replace host commands meanwhile
            return command();
        }
    return RTERROR;
}

int AcEdCommandProcessor::runRegistered(const std::wstring& name)
{
    if (const AcEdCommand* command = acedRegCmds->lookupGlobalCmd(name.c_str()))
    {
        // The function returns nothing, so having called it counts as RTNORM. The command object
        // is not used after the call, which may remove it from the stack.
        command->functionAddr()();
        return RTNORM;
    }
    if (AcEdLispEvaluator::call(L"C:" + name))
        return RTNORM;
    return RTERROR;
}

int AcEdCommandProcessor::runCommand(const std::wstring& name)
{
    const CommandName parsed = parseName(name);
    // A registered command or "C:" function hides a host command of the same name. With a "."
    // prefix this is false from the start, so ".LINE" can reach only the host's LINE.
    const bool registered =
        !parsed.builtInOnly && (acedRegCmds->lookupGlobalCmd(parsed.bare.c_str()) != nullptr ||
                                AcEdLispEvaluator::isDefined(L"C:" + parsed.bare));
    if (!registered && !isHostCommand(parsed.bare))
    {
        unknownCommand(parsed.bare);
        return RTERROR;
    }
    // Taken before the command runs, as the level afterCommand() compares with and restores.
    const std::size_t resourceDepth = acDocManager->resourceDepth();
    if (m_depth == 0)
        AcEdUserBreak::clear(); // a break asked between commands is no request to this one
    // Both handlers below swallow the exception, so the matching decrement is reached when a
    // command throws and later commands still see the right depth.
    ++m_depth;
    int result = RTNORM;
    try
    {
        result = registered ? runRegistered(parsed.bare) : runHost(parsed.bare);
    }
    catch (const std::exception& exception)
    {
        acutPrintf(L"\n; error: the command %s failed: %hs", parsed.bare.c_str(), exception.what());
        result = RTERROR;
    }
    catch (...)
    {
        acutPrintf(L"\n; error: the command %s failed", parsed.bare.c_str());
        result = RTERROR;
    }
    --m_depth;
    if (m_depth == 0)
        AcEdUserBreak::clear();
    afterCommand(parsed.bare, resourceDepth);
    return result;
}

void AcEdCommandProcessor::afterCommand(const std::wstring& name, std::size_t resourceDepth)
{
    AcApDocManager* documents = acDocManager;
    // A depth of 2 before and 3 after is reported as 1; a negative number means the command popped
    // more than it pushed.
    if (documents->resourceDepth() != resourceDepth)
    {
        acutPrintf(L"\n; error: %s left the resource handle stack unbalanced (%d pushes more than "
                   L"pops)",
                   name.c_str(),
                   static_cast<int>(documents->resourceDepth()) - static_cast<int>(resourceDepth));
        documents->restoreResourceDepth(resourceDepth);
    }
    AcEdCommandLine& commandLine = AcEdCommandLine::instance();
    // A prompt inside the command met the end; run() turns this flag into status 1.
    if (commandLine.inputEnded() && m_depth == 0)
        m_endedInCommand = true;
    if (m_depth == 0)
        runQueuedExpressions();
}

void AcEdCommandProcessor::execute(const std::string& answer)
{
    if (answer.empty())
        return;
    if (answer.front() == '(')
    {
        // Counts the form as a running command, so that a command started from inside it does not
        // clear breaks or run the queue before the form is done.
        ++m_depth;
        AcEdLispEvaluator::evaluate(answer);
        --m_depth;
        runQueuedExpressions();
        return;
    }
    // After a failure the rest of the line must go: with "FOO Walls" and no command FOO, "Walls"
    // would otherwise be taken as the next command.
    if (runCommand(utf8ToWide(answer)) != RTNORM)
        AcEdCommandLine::instance().discardPending();
}

void AcEdCommandProcessor::queueExpression(AcApDocument* document, const std::wstring& expression)
{
    m_queue.push_back({document, expression});
}

void AcEdCommandProcessor::runQueuedExpressions()
{
    while (!m_queue.empty())
    {
        // Taken off the queue before it is evaluated, because the evaluation may queue more; those
        // are reached by this same loop.
        Queued next = std::move(m_queue.front());
        m_queue.pop_front();
        // The document may have been closed since the expression was queued. Its pointer is only
        // compared with the open ones, and the expression is dropped when there is no match.
        const std::vector<AcApDocument*> open = acDocManager->documents();
        if (std::find(open.begin(), open.end(), next.document) == open.end())
            continue;
        AcApDocManager::CurrentDocumentScope scope(next.document);
        ++m_depth;
        AcEdLispEvaluator::evaluate(wideToUtf8(next.expression));
        --m_depth;
    }
}

void AcEdCommandProcessor::quit(int status)
{
    m_quit = true;
    m_quitStatus = status;
}

bool AcEdCommandProcessor::endsAtEndOfInput()
{
    // Ctrl-D on a terminal is a keystroke, not the end of a file: the session ends as QUIT ends
    // it, unsaved changes asked about first on the same terminal. A script just ends.
    AcEdCommandLine& commandLine = AcEdCommandLine::instance();
    const AcEdInput* input = commandLine.input();
    if (input == nullptr || !input->isInteractive() || !isHostCommand(L"QUIT"))
        return true;
    // Must come before QUIT runs, or a question it asks would get the remembered end at once. If
    // QUIT does not lead to quit(), the result is false and prompting goes on.
    commandLine.resumeAfterEnd();
    runCommand(L"QUIT");
    return m_quit;
}

int AcEdCommandProcessor::run()
{
    AcEdCommandLine& commandLine = AcEdCommandLine::instance();
    // Reset before the queue runs, so a quit() from a queued expression ends the session before
    // the first prompt, while one made before run() is forgotten.
    m_quit = false;
    m_endedInCommand = false;
    runQueuedExpressions();
    while (!m_quit)
    {
        std::string answer;
        const AcEdCommandLine::Result result = commandLine.ask("Command: ", answer);
        if (result == AcEdCommandLine::Result::kEnd)
        {
            if (endsAtEndOfInput())
                break;
            continue;
        }
        if (result == AcEdCommandLine::Result::kCancel)
        {
            commandLine.discardPending();
            continue;
        }
        execute(answer);
        if (m_endedInCommand)
        {
            AcEdConsole::instance().endLine();
            acutPrintf(L"\n; error: the input ended in the middle of a command; it was cancelled");
            AcEdConsole::instance().endLine();
            return 1;
        }
    }
    AcEdConsole::instance().endLine();
    return m_quit ? m_quitStatus : 0;
}
