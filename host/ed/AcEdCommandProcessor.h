#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

class AcApDocument;

// The host's command processor: the "Command: " prompt, and what runs a command.
//
// An answer at the Command prompt is a LISP form (starting with "("), the name of a host command,
// of a registered command (AcEdCommandStack) or of a "C:" LISP function. The host's own commands
// come first unless a registered one of the same name exists and the name has no "." prefix.
// After a command, expressions queued meanwhile (ads_queueexpr) are evaluated, the resource
// handle stack is checked (a command must pop what it pushed), and answers left over from the
// line are dropped when the command was cancelled.
class AcEdCommandProcessor
{
  public:
    // A host command: returns RTNORM, or RTCAN when it was cancelled.
    using HostCommand = std::function<int()>;

    static AcEdCommandProcessor& instance();

    // Adds (or replaces) a host command; the name compares without regard to case.
    void addHostCommand(const std::wstring& name, HostCommand command);
    bool isHostCommand(const std::wstring& name) const;

    // Runs the command `name` (prefixes "_" and "." allowed). RTNORM, RTCAN when it was
    // cancelled, RTERROR for an unknown command (message printed).
    int runCommand(const std::wstring& name);
    // Takes one answer given at the Command prompt. Empty answers do nothing.
    void execute(const std::string& answer);
    // The prompt loop: until the input ends or quit() is called. Returns the status quit() gave,
    // 0 at the end of the input, or 1 when the input ended in the middle of a command.
    int run();
    void quit(int status);
    bool isRunningCommand() const { return m_depth > 0; }

    void queueExpression(AcApDocument* document, const std::wstring& expression);
    // Evaluates the queued expressions, each in its own drawing, in order.
    void runQueuedExpressions();

  private:
    struct Queued
    {
        AcApDocument* document;
        std::wstring expression;
    };
    int runRegistered(const std::wstring& name);
    int runHost(const std::wstring& name);
    void afterCommand(const std::wstring& name, std::size_t resourceDepth);
    // Whether the session ends at an end of input at "Command: ".
    bool endsAtEndOfInput();

    std::vector<std::pair<std::wstring, HostCommand>> m_hostCommands;
    std::deque<Queued> m_queue;
    int m_depth = 0;
    bool m_quit = false;
    int m_quitStatus = 0;
    bool m_endedInCommand = false;
};
