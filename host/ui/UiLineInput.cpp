#include "host/ui/UiLineInput.h"

#include <unistd.h>

namespace
{
UiLineInput* g_input = nullptr;
} // namespace

StreamLineInput::StreamLineInput(std::FILE* in, std::FILE* out)
    : m_in(in), m_out(out), m_echo(!isatty(fileno(in)))
{
}

bool StreamLineInput::readLine(const std::string& prompt, std::string& line)
{
    std::fputs(prompt.c_str(), m_out);
    std::fflush(m_out);
    line.clear();
    int c = 0;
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
    return g_input ? *g_input : standardInput;
}

void AfxSetLineInput(UiLineInput* input)
{
    g_input = input;
}
