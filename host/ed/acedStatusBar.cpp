/*
 * Keeps one progress meter as file-wide state and passes each change first to an optional
 * observer, then to the console. A meter has to be shown before it can be moved or removed, and
 * the calls that change it update the state before they notify the observer. Availability is
 * checked just when a meter is to be shown, so one already shown can still be moved and removed
 * afterwards.
 */
#include "host/ed/acedStatusBar.h"

#include <algorithm>
#include <string>

#include "host/ed/AcEdConsole.h"
#include "host/ed/ProgressMeterLine.h"
#include "host/win/WideText.h"

void AcEdStatusBarObserver::meterShown(const wchar_t*, int, int) {}
void AcEdStatusBarObserver::meterMoved(int) {}
void AcEdStatusBarObserver::restored() {}

namespace
{
// While `shown` is true, maxPos lies above minPos and pos stays between them; drawMeter() divides
// by that span.
struct Meter
{
    bool shown = false;
    std::string label;
    int minPos = 0;
    int maxPos = 0;
    int pos = 0;
};

Meter g_meter;
bool g_available = true;
AcEdStatusBarObserver* g_observer = nullptr;

void drawMeter()
{
    // Widening before the subtraction keeps a span beyond the int range exact. Positions 0 to 200
    // at 50 give 50 / 200 = 0.25.
    const double span = static_cast<double>(g_meter.maxPos) - g_meter.minPos;
    const double fraction = (static_cast<double>(g_meter.pos) - g_meter.minPos) / span;
    AcEdConsole::instance().showMeter(progressMeterLine(g_meter.label, fraction));
}
} // namespace

int acedSetStatusBarProgressMeter(const wchar_t* label, int minPos, int maxPos)
{
    // A refusal leaves a meter that is already shown as it was.
    if (!g_available || maxPos <= minPos)
        return -1;
    g_meter = {.shown = true,
               .label = wideToUtf8(label ? label : L""),
               .minPos = minPos,
               .maxPos = maxPos,
               .pos = minPos};
    if (g_observer)
        g_observer->meterShown(label ? label : L"", minPos, maxPos);
    drawMeter();
    return 0;
}

int acedSetStatusBarProgressMeterPos(int pos)
{
    if (!g_meter.shown)
        return -1;
    g_meter.pos = std::clamp(pos, g_meter.minPos, g_meter.maxPos);
    if (g_observer)
        g_observer->meterMoved(g_meter.pos);
    drawMeter();
    return 0;
}

void acedRestoreStatusBar()
{
    if (!g_meter.shown)
        return;
    // Cleared before the callback, so an observer that calls acedRestoreStatusBar() again returns
    // at once.
    g_meter = Meter{};
    if (g_observer)
        g_observer->restored();
    AcEdConsole::instance().hideMeter();
}

AcEdStatusBarObserver* acedSetStatusBarObserver(AcEdStatusBarObserver* observer)
{
    AcEdStatusBarObserver* previous = g_observer;
    g_observer = observer;
    return previous;
}

void acedSetStatusBarAvailable(bool available)
{
    g_available = available;
}
