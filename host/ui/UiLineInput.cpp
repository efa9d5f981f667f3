/*
 * Supplies the lines that terminal dialogs read, from a set input, the host's command line or a
 * stream. AfxGetLineInput chooses again at each call: a set input wins, then the command line
 * while it has an input, then standard input. The two built-in sources are function statics shared
 * by later calls.
 */
#include "host/ui/UiLineInput.h"

#include <unistd.h>

#include "host/ed/AcEdCommandLine.h"
#include "host/ed/AcEdInput.h"

namespace
{
// Not owned; while it is null the choice falls to the built-in sources.
UiLineInput* g_input = nullptr;

// The host's command line, when it has an input: dialogs then read where commands read, and a
// script answers them. A cancel there (Escape) is the answer "cancel".
class CommandLineInput : public UiLineInput
{
  public:
    bool readLine(const std::string& prompt, std::string& line) override
    {
        AcEdCommandLine& commandLine = AcEdCommandLine::instance();
        switch (commandLine.ask(prompt, line, AcEdCommandLine::Mode::kLine))
        {
        case AcEdCommandLine::Result::kAnswer:
            return true;
        case AcEdCommandLine::Result::kCancel:
            line = "cancel";
            return true;
        case AcEdCommandLine::Result::kEnd:
            break;
        }
        return false;
    }

    bool giveBack(const std::string& line) override
    {
        AcEdCommandLine& commandLine = AcEdCommandLine::instance();
        if (commandLine.input() == nullptr || commandLine.input()->isInteractive())
            return false;
        commandLine.giveBack(line);
        return true;
    }
};
} // namespace

StreamLineInput::StreamLineInput(std::FILE* in, std::FILE* out)
    : m_in(in), m_out(out), m_echo(!isatty(fileno(in)))
{
}

bool StreamLineInput::readLine(const std::string& prompt, std::string& line)
{
    std::fputs(prompt.c_str(), m_out);
    // A prompt has no line break of its own, so without the flush it could stay in the buffer
    // while fgetc waits.
    std::fflush(m_out);
    line.clear();
    int c = 0;
    // Tells an empty line from the end of the input: "\n" alone gives true with an empty line, EOF
    // at once gives false. A last line without a line break still counts.
    bool any = false;
    while ((c = std::fgetc(m_in)) != EOF)
    {
        any = true;
        if (c == '\n')
            break;
        line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (m_echo)
    {
        std::fputs(any ? line.c_str() : "", m_out);
        std::fputc('\n', m_out);
    }
    return any;
}

UiLineInput& AfxGetLineInput()
{
    static StreamLineInput standardInput(stdin, stdout);
    static CommandLineInput commandLine;
    if (g_input)
        return *g_input;
    return AcEdCommandLine::instance().input() ? static_cast<UiLineInput&>(commandLine)
                                               : standardInput;
}

void AfxSetLineInput(UiLineInput* input)
{
    g_input = input;
}
