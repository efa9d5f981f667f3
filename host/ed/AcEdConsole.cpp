/*
 * Writes command-line text and a one-line progress meter to one shared stream. print() counts line
 * breaks in m_pendingBreaks and writes them when more text follows, while m_lineOpen remembers
 * whether text stands on the last line. If a meter is showing, print() erases it, writes the text,
 * closes that line and redraws the meter from m_meterLine.
 */
#include "host/ed/AcEdConsole.h"

#include <unistd.h>

namespace
{
// Carriage return, then erase to the end of the line: the meter is redrawn in place.
constexpr std::string_view kEraseLine = "\r\x1b[K";
} // namespace

AcEdConsole& AcEdConsole::instance()
{
    static AcEdConsole console;
    return console;
}

AcEdConsole::AcEdConsole() : m_stream(stderr), m_isTerminal(::isatty(STDERR_FILENO) == 1) {}

std::FILE* AcEdConsole::setStream(std::FILE* stream, bool isTerminal)
{
    std::FILE* previous = m_stream;
    m_stream = stream ? stream : stderr;
    m_isTerminal = isTerminal;
    // The line and meter state describes the old stream's last line, so it starts over with the
    // new one.
    m_lineOpen = false;
    m_pendingBreaks = 0;
    m_meterShown = false;
    m_meterLine.clear();
    return previous;
}

void AcEdConsole::write(std::string_view bytes)
{
    if (m_sink)
        m_sink(bytes);
    else
        std::fwrite(bytes.data(), 1, bytes.size(), m_stream);
}

void AcEdConsole::setTextSink(std::function<void(std::string_view)> sink)
{
    m_sink = std::move(sink);
}

// For "\n\nA", an open line gets two breaks, which end it and leave one blank line; a fresh line
// gets one break and so the same blank line.
void AcEdConsole::writeBreaks()
{
    // A message starting on a fresh line needs no break to get there.
    int breaks = m_lineOpen ? m_pendingBreaks : m_pendingBreaks - 1;
    for (; breaks > 0; --breaks)
        write("\n");
    m_pendingBreaks = 0;
    m_lineOpen = false;
}

void AcEdConsole::print(std::string_view text)
{
    if (text.empty())
        return;
    // eraseMeterLine() clears m_meterShown, so the state is kept here for the redraw.
    const bool meterWasShown = m_meterShown;
    if (meterWasShown)
        eraseMeterLine();
    std::size_t start = 0;
    while (start < text.size())
    {
        if (text[start] == '\n')
        {
            ++m_pendingBreaks;
            ++start;
            continue;
        }
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (m_pendingBreaks > 0)
            writeBreaks();
        write(text.substr(start, end - start));
        m_lineOpen = true;
        start = end;
    }
    if (meterWasShown)
    {
        // The meter keeps the last line to itself.
        endLine();
        write(m_meterLine);
        m_meterShown = true;
    }
    std::fflush(m_stream);
}

void AcEdConsole::endLine()
{
    if (m_lineOpen)
        write("\n");
    m_lineOpen = false;
    m_pendingBreaks = 0;
    std::fflush(m_stream);
}

void AcEdConsole::showMeter(const std::string& line)
{
    if (!drawsMeter() || (m_meterShown && line == m_meterLine))
        return;
    // The meter starts with a carriage return and an erase, which would wipe text left on an open
    // line.
    if (m_lineOpen)
        endLine();
    write(kEraseLine);
    write(line);
    m_meterLine = line;
    m_meterShown = true;
    std::fflush(m_stream);
}

void AcEdConsole::eraseMeterLine()
{
    write(kEraseLine);
    m_meterShown = false;
}

void AcEdConsole::hideMeter()
{
    if (!m_meterShown)
        return;
    eraseMeterLine();
    m_meterLine.clear();
    std::fflush(m_stream);
}
