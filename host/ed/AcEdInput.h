#pragma once
#include <string>

// Where the host's command line gets its lines from: a terminal, a script, or a window. The
// command line (AcEdCommandLine) shows prompts and takes answers through one of these; whatever
// asks the user something (commands, selection, dialogs, message boxes) goes through it, so that
// a script answers a dialog the same way it answers a prompt.
//
// A window hosts the same command processor by implementing readLine with its own event loop
// (show the prompt, run the loop until the user gives a line or cancels) and by taking the command
// line's text with AcEdConsole::setTextSink; the terminal (cli/TerminalInput) and scripts
// (AcEdScriptInput) are the other implementations.
class AcEdInput
{
  public:
    enum class Result
    {
        kLine,   // a line was read
        kCancel, // the user cancelled (Escape, Ctrl-C)
        kEnd,    // no more input: end of the script or of standard input
    };

    virtual ~AcEdInput() = default;

    // Shows `prompt` (UTF-8, may be empty) and reads one line, without its line end, into `line`.
    virtual Result readLine(const std::string& prompt, std::string& line) = 0;
    // True when a person types the answers: they see the prompt where they type. False for a
    // script, whose answers the command line echoes after their prompts.
    virtual bool isInteractive() const = 0;
};
