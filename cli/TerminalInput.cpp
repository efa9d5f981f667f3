#include "cli/TerminalInput.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <editline/readline.h>

#include "cli/ShellInterrupts.h"
#include "host/ed/AcEdConsole.h"

namespace
{
std::string historyFile()
{
    std::filesystem::path folder;
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state)
        folder = std::filesystem::path(state) / "lumora";
    else if (const char* home = std::getenv("HOME"); home && *home)
        folder = std::filesystem::path(home) / ".local/state/lumora";
    else
        return std::string();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return error ? std::string() : (folder / "history").string();
}
} // namespace

TerminalInput::TerminalInput() : m_historyFile(historyFile())
{
    // Ctrl-C cancels what is asked (ShellInterrupts), never the program.
    rl_catch_signals = 0;
    using_history();
    stifle_history(1000);
    if (!m_historyFile.empty())
        read_history(m_historyFile.c_str());
}

TerminalInput::~TerminalInput()
{
    if (!m_historyFile.empty())
        write_history(m_historyFile.c_str());
}

AcEdInput::Result TerminalInput::readLine(const std::string& prompt, std::string& line)
{
    AcEdConsole::instance().endLine();
    std::fflush(AcEdConsole::instance().stream());
    ShellInterrupts::beginPrompt();
    char* typed = readline(prompt.c_str());
    if (ShellInterrupts::endPrompt())
    {
        std::free(typed);
        return Result::kCancel;
    }
    if (typed == nullptr)
    {
        std::fputc('\n', stdout);
        return Result::kEnd;
    }
    line = typed;
    std::free(typed);
    if (!line.empty())
        add_history(line.c_str());
    return Result::kLine;
}
