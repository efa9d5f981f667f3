/*
 * Tests the console output together with the progress meter that shares its last line. The fixture
 * points the one AcEdConsole at a memory stream: a test calls capture first, prints, and compares
 * written() with the exact bytes. Refused and clamped meter calls are checked apart from that,
 * through an observer that logs its callbacks as text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/ed/AcEdConsole.h"
#include "host/ed/ProgressMeterLine.h"
#include "host/ed/acedStatusBar.h"
#include "host/ed/acutPrintf.h"

namespace
{
// Everything the console writes while the fixture lives, as one text.
class ConsoleCapture : public ::testing::Test
{
  protected:
    // May be called twice in one test: the earlier stream and its text are dropped first, so
    // written() starts empty again.
    void capture(bool isTerminal)
    {
        release();
        m_stream = open_memstream(&m_buffer, &m_size);
        ASSERT_NE(m_stream, nullptr);
        AcEdConsole::instance().setStream(m_stream, isTerminal);
    }
    void TearDown() override
    {
        // The meter is restored while the console still has its stream, and the console lets go of
        // the stream before release closes it.
        acedRestoreStatusBar();
        AcEdConsole::instance().setStream(nullptr, false);
        release();
    }
    void release()
    {
        if (m_stream)
            std::fclose(m_stream);
        std::free(m_buffer);
        m_stream = nullptr;
        m_buffer = nullptr;
        m_size = 0;
    }
    std::string written()
    {
        // A memory stream brings its buffer pointer and size up to date on a flush or close, so
        // reading them without this could miss text.
        std::fflush(m_stream);
        return std::string(m_buffer, m_size);
    }

  private:
    std::FILE* m_stream = nullptr;
    char* m_buffer = nullptr;
    std::size_t m_size = 0;
};

struct Events : AcEdStatusBarObserver
{
    void meterShown(const wchar_t* label, int minPos, int maxPos) override
    {
        log.push_back("show " + std::to_string(minPos) + ".." + std::to_string(maxPos) +
                      (label[0] ? " labelled" : ""));
    }
    void meterMoved(int pos) override { log.push_back("pos " + std::to_string(pos)); }
    void restored() override { log.push_back("restore"); }
    std::vector<std::string> log;
};
} // namespace

TEST_F(ConsoleCapture, MessagesThatOpenTheirOwnLineBecomeWholeLines)
{
    capture(false);
    // A leading line break ends the line before it, if one is open. The first message therefore
    // leaves no blank line at the top, and the double break further down leaves exactly one.
    acutPrintf(L"\nError while converting entity. Entity handle: %s", L"1F");
    acutPrintf(L"\nError while converting entity. Entity handle: %s", L"2A");
    acutPrintf(L"\n\nafter a blank line %d", 3);
    AcEdConsole::instance().endLine();
    EXPECT_EQ(written(), "Error while converting entity. Entity handle: 1F\n"
                         "Error while converting entity. Entity handle: 2A\n"
                         "\n"
                         "after a blank line 3\n");
}

TEST_F(ConsoleCapture, WideArgumentsReachTheLineAsUtf8)
{
    capture(false);
    // The result counts characters, not UTF-8 bytes: 8 + 1 + 1 + 1 + 6 = 17, while the bytes
    // number 21.
    EXPECT_EQ(acutPrintf(L"%s|%c|%hs", L"Stra\u00dfe \u5efa", L'\u00e9', "narrow"), 17);
    EXPECT_EQ(acutPrintf(nullptr), -1);
    AcEdConsole::instance().endLine();
    // The literal is split after \x9f because the following "e" is a hex digit and would be read
    // as part of the escape.
    EXPECT_EQ(written(), "Stra\xc3\x9f"
                         "e \xe5\xbb\xba|\xc3\xa9|narrow\n");
}

TEST_F(ConsoleCapture, MeterIsDrawnOnATerminalOnlyAndKeepsTheLastLine)
{
    capture(true);
    ASSERT_EQ(acedSetStatusBarProgressMeter(L"Exporting", 0, 100), 0);
    acedSetStatusBarProgressMeterPos(50);
    acutPrintf(L"\nmessage");
    acedRestoreStatusBar();
    // Return to the first column, then clear to the end of the line. A message wipes the meter
    // this way, prints its own line and has the meter drawn again below it.
    const std::string erase = "\r\x1b[K";
    EXPECT_EQ(written(), erase + progressMeterLine("Exporting", 0.0) +     //
                             erase + progressMeterLine("Exporting", 0.5) + //
                             erase + "message\n" + progressMeterLine("Exporting", 0.5) + erase);

    capture(false);
    ASSERT_EQ(acedSetStatusBarProgressMeter(L"Exporting", 0, 100), 0);
    acedSetStatusBarProgressMeterPos(50);
    acedRestoreStatusBar();
    EXPECT_EQ(written(), "") << "a meter on a file or pipe would fill it with redraws";
}

TEST(ProgressMeterLine, BarAndPercentage)
{
    EXPECT_EQ(progressMeterLine("Go", 0.5), "Go [###############---------------]  50%");
    EXPECT_EQ(progressMeterLine("", 1.0), "[##############################] 100%");
    EXPECT_EQ(progressMeterLine("a\nb", -3.0), "a b [------------------------------]   0%")
        << "a line break in the label would break the line redrawn in place";
}

TEST(StatusBar, MeterCallsAndRefusals)
{
    Events events;
    // The observer is a local object and the setting outlives the test, so the previous observer
    // is put back before the end.
    AcEdStatusBarObserver* previous = acedSetStatusBarObserver(&events);
    EXPECT_EQ(acedSetStatusBarProgressMeterPos(5), -1) << "no meter yet";
    EXPECT_EQ(acedSetStatusBarProgressMeter(L"x", 10, 10), -1) << "an empty range";
    EXPECT_EQ(acedSetStatusBarProgressMeter(L"x", 0, 100), 0);
    EXPECT_EQ(acedSetStatusBarProgressMeterPos(150), 0);
    acedRestoreStatusBar();
    acedRestoreStatusBar();
    acedSetStatusBarAvailable(false);
    EXPECT_EQ(acedSetStatusBarProgressMeter(L"x", 0, 100), -1) << "status bar not available";
    acedSetStatusBarAvailable(true);
    acedSetStatusBarObserver(previous);
    EXPECT_EQ(events.log, (std::vector<std::string>{"show 0..100 labelled", "pos 100", "restore"}))
        << "positions are clamped; a second restore and refused meters report nothing";
}
