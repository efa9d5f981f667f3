#pragma once
#include <cstddef>

// The status-bar meter of one export: shown at construction with the table's progress label and
// the range 0 to 100, restored at destruction when it was shown. A status bar that refuses the
// meter leaves the export without progress display.
//
// The meter moves only when the whole percentage of done / total rises, so that a large export
// redraws it at most 100 times.
class CExportProgress
{
  public:
    // `total`: the number of steps that make 100 percent (the ids of the export).
    explicit CExportProgress(int total);
    ~CExportProgress();
    CExportProgress(const CExportProgress&) = delete;
    CExportProgress& operator=(const CExportProgress&) = delete;

    bool isShown() const { return m_shown; }
    // `count` more steps done.
    void step(std::size_t count = 1);
    // Restores the status bar when the meter is shown; afterwards it is not.
    void restore();

  private:
    int m_total;
    int m_done = 0;
    int m_last = 0;
    bool m_shown;
};
