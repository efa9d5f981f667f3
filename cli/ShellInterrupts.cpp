#include "cli/ShellInterrupts.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

#include "host/ed/acedUsrBrk.h"
#include "host/win/FileReplacement.h"

namespace
{
volatile std::sig_atomic_t g_prompting = 0;
volatile std::sig_atomic_t g_promptCancelled = 0;
struct sigaction g_previous = {};
bool g_installed = false;

constexpr const char kCancel[] = "\n*Cancel*\n";
// Nothing more is done before the end: files being written keep their former contents (an
// export puts its file in place only once it is complete), and the settings are not written.
constexpr const char kEnding[] =
    "lumora shell: interrupted again while a command was running; ending now. Files the command "
    "was writing keep their former contents; settings changed in this session are not saved.\n";

void writeAll(int descriptor, const char* text, std::size_t length)
{
    while (length > 0)
    {
        const ssize_t written = ::write(descriptor, text, length);
        if (written <= 0)
            return;
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

void onInterrupt(int)
{
    if (g_prompting != 0)
    {
        g_promptCancelled = 1;
        return;
    }
    const int saved = errno;
    writeAll(STDOUT_FILENO, kCancel, sizeof kCancel - 1);
    if (AcEdUserBreak::request() > 1)
    {
        writeAll(STDERR_FILENO, kEnding, sizeof kEnding - 1);
        removeLiveWorkFiles();
        ::_exit(130);
    }
    errno = saved;
}
} // namespace

void ShellInterrupts::install()
{
    struct sigaction action = {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: the read of a line ends at once
    sigaction(SIGINT, &action, g_installed ? nullptr : &g_previous);
    g_installed = true;
}

void ShellInterrupts::uninstall()
{
    if (!g_installed)
        return;
    sigaction(SIGINT, &g_previous, nullptr);
    g_installed = false;
}

void ShellInterrupts::beginPrompt()
{
    g_promptCancelled = 0;
    AcEdUserBreak::clear();
    g_prompting = 1;
}

bool ShellInterrupts::endPrompt()
{
    g_prompting = 0;
    return g_promptCancelled != 0;
}

void ShellInterrupts::cancelPrompt()
{
    g_promptCancelled = 1;
}

bool ShellInterrupts::isPromptCancelled()
{
    return g_promptCancelled != 0;
}
