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
    // For an export whose file is written from meshes made again then: the steps move the meter
    // over the first `stepsShare` (0 to 1) of its way, writeStep over the rest.
    void shareWithWrite(double stepsShare);
    // `written` of the export's `total` meshes are written.
    void writeStep(std::size_t written, std::size_t total);
    // Restores the status bar when the meter is shown; afterwards it is not.
    void restore();

  private:
    void moveTo(double fraction);

    int m_total;
    int m_done = 0;
    int m_last = 0;
    double m_stepsShare = 1.0;
    bool m_shown;
};
