#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

// Host-internal: the terminal the editor talks through. The command line (acutPrintf) and the
// status bar's progress meter share one stream, standard error unless set otherwise.
//
// Command-line text follows the host's convention that a message begins with its own line break
// ("\nError ..."): breaks are held back until text follows, and the first break of a message that
// starts on a fresh line is dropped, so the stream gets whole lines and no leading blank line.
// endLine() closes a line left open.
//
// The meter is one line redrawn in place ("\r", erase to end of line); it is drawn only when the
// stream is a terminal and drawing is enabled. Command-line text printed while it shows goes on
// lines of its own above it.
class AcEdConsole
{
  public:
    static AcEdConsole& instance();

    // Standard error, with its terminal state, unless set otherwise.
    std::FILE* stream() const { return m_stream; }
    // Makes `stream` the output (standard error for null); `isTerminal` says whether meter lines
    // may be drawn on it. Returns the previous stream.
    std::FILE* setStream(std::FILE* stream, bool isTerminal);
    // Allows or forbids drawing the meter (a program's quiet mode); allowed unless set.
    void setMeterDrawing(bool enabled) { m_meterDrawing = enabled; }
    bool drawsMeter() const { return m_meterDrawing && m_isTerminal && !m_sink; }
    // Hands the command line's bytes (UTF-8, line breaks as "\n") to `sink` instead of the stream,
    // for a window that shows the command line; null gives them back to the stream. The meter is
    // not drawn meanwhile.
    void setTextSink(std::function<void(std::string_view)> sink);

    // Command-line text, UTF-8.
    void print(std::string_view text);
    // Ends the command line's open line, if any (pending breaks are dropped).
    void endLine();

    // Shows `line` (UTF-8, one line) as the meter, replacing the meter shown; nothing when the
    // meter is not drawn or the line is unchanged.
    void showMeter(const std::string& line);
    // Erases the meter line.
    void hideMeter();

  private:
    AcEdConsole();

    void writeBreaks();
    void eraseMeterLine();
    void write(std::string_view bytes);

    std::FILE* m_stream;
    bool m_isTerminal;
    bool m_meterDrawing = true;
    bool m_lineOpen = false;
    int m_pendingBreaks = 0;
    bool m_meterShown = false;
    std::string m_meterLine;
    std::function<void(std::string_view)> m_sink;
};
