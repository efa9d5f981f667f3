#pragma once
#include "host/ed/acedStatusBar.h"

class QLabel;
class QProgressBar;
class QStatusBar;

// The host's status bar progress meter (acedSetStatusBarProgressMeter) shown in the window's
// status bar: a label and a bar, hidden while no meter is shown. Installed as the host's status
// bar observer while it lives.
class ProgressMeter : public AcEdStatusBarObserver
{
  public:
    explicit ProgressMeter(QStatusBar* statusBar);
    ~ProgressMeter() override;
    ProgressMeter(const ProgressMeter&) = delete;
    ProgressMeter& operator=(const ProgressMeter&) = delete;

    void meterShown(const wchar_t* label, int minPos, int maxPos) override;
    void meterMoved(int pos) override;
    void restored() override;

    // The highest position reached since the meter was last shown (for tests).
    int highestPosition() const { return m_highest; }
    int meterCount() const { return m_meters; }

  private:
    QLabel* m_label;
    QProgressBar* m_bar;
    AcEdStatusBarObserver* m_previous;
    int m_highest = 0;
    int m_painted = 0;
    int m_meters = 0;
};
