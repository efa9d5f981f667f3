#pragma once

// The progress meter of the host's status bar.
//
// acedSetStatusBarProgressMeter shows a meter with `label` for positions `minPos` to `maxPos`,
// at `minPos`, replacing a meter already shown; returns 0 when the meter is shown, -1 when the
// status bar refuses it (maxPos not above minPos, or a status bar that is not available).
// acedSetStatusBarProgressMeterPos moves the shown meter to `pos`, clamped into its range; 0, or -1
// when no meter is shown. acedRestoreStatusBar removes the meter (nothing when none is shown).
//
// In this host the meter is a line on standard error, drawn only on a terminal (AcEdConsole):
// the label, a bar and the percentage.
int acedSetStatusBarProgressMeter(const wchar_t* label, int minPos, int maxPos);
int acedSetStatusBarProgressMeterPos(int pos);
void acedRestoreStatusBar();

// Host-internal: what happens to the meter, for whoever needs to follow it (tests, a program's
// own display). The default operations do nothing.
class AcEdStatusBarObserver
{
  public:
    virtual ~AcEdStatusBarObserver() = default;
    virtual void meterShown(const wchar_t* label, int minPos, int maxPos);
    virtual void meterMoved(int pos);
    virtual void restored();
};

// Host-internal: sets the one observer (null for none) and returns the previous one. The caller
// keeps ownership.
AcEdStatusBarObserver* acedSetStatusBarObserver(AcEdStatusBarObserver* observer);
// Host-internal: a status bar that is not available refuses every meter; available unless set.
void acedSetStatusBarAvailable(bool available);
