#include "cli/TerminalInput.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <system_error>
#include <unistd.h>

#include <editline/readline.h>

#include "cli/ShellInterrupts.h"
#include "host/ed/AcEdConsole.h"

namespace
{
// How long the bytes of one key's sequence may lie apart: an Escape with nothing after it within
// this time was pressed alone.
constexpr int kEscapeSequenceMilliseconds = 100;

bool moreBytesSoon(int descriptor)
{
    pollfd waiting{descriptor, POLLIN, 0};
    return ::poll(&waiting, 1, kEscapeSequenceMilliseconds) > 0;
}

// The line editor's source of keys. A lone Escape cancels the prompt as Ctrl-C does; an Escape
// that begins a key's sequence (arrows, Alt-letters) is handed on. -1 ends the line's reading.
int readKey(std::FILE* stream)
{
    const int descriptor = ::fileno(stream);
    for (;;)
    {
        unsigned char byte = 0;
        const ssize_t count = ::read(descriptor, &byte, 1);
        if (ShellInterrupts::isPromptCancelled())
            return -1;
        if (count == 1)
        {
            if (byte == 0x1B && !moreBytesSoon(descriptor))
            {
                ShellInterrupts::cancelPrompt();
                return -1;
            }
            return byte;
        }
        if (count == 0 || errno != EINTR)
            return -1;
    }
}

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
    rl_getc_function = readKey;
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
