/*
 * Supplies prompt answers from a queue of lines or from a stream; a null m_stream selects the
 * queue. Both ways end in the same carriage return and cancel handling in readLine().
 */
#include "host/ed/AcEdScriptInput.h"

namespace
{
void dropCarriageReturn(std::string& line)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
}

bool isCancel(const std::string& line)
{
    return line == "*Cancel*" || line == "\x1b";
}
} // namespace

AcEdScriptInput AcEdScriptInput::fromText(const std::string& text)
{
    AcEdScriptInput input;
    std::size_t at = 0;
    while (at < text.size())
    {
        const std::size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        dropCarriageReturn(line);
        input.m_lines.push_back(std::move(line));
        if (end == std::string::npos)
            break;
        // After a final line break this equals the text's size and ends the loop, so "a\nb" and
        // "a\nb\n" both give two lines.
        at = end + 1;
    }
    return input;
}

AcEdScriptInput::AcEdScriptInput(std::FILE* stream) : m_stream(stream) {}

AcEdInput::Result AcEdScriptInput::readLine(const std::string&, std::string& line)
{
    line.clear();
    if (m_stream != nullptr)
    {
        int c = 0;
        bool any = false;
        while ((c = std::fgetc(m_stream)) != EOF && c != '\n')
        {
            line += static_cast<char>(c);
            any = true;
        }
        // End of input after some characters still yields that last line; the next call reports
        // the end.
        if (c == EOF && !any)
            return Result::kEnd;
    }
    else
    {
        if (m_lines.empty())
            return Result::kEnd;
        line = std::move(m_lines.front());
        m_lines.pop_front();
    }
    // The carriage return must go before the cancel test, which compares the whole line.
    dropCarriageReturn(line);
    return isCancel(line) ? Result::kCancel : Result::kLine;
}
