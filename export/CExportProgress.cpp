/*
 * Turns two kinds of progress, steps done and meshes written, into one fraction that moveTo shows
 * as a whole percentage. If the status bar refuses the meter, the counting goes on but nothing is
 * drawn.
 */
#include "export/CExportProgress.h"

#include "base/CResString.h"
#include "host/ed/acedStatusBar.h"

CExportProgress::CExportProgress(int total)
    : m_total(total),
      m_shown(acedSetStatusBarProgressMeter(g_resString.load(CResString::kProgressLabel).c_str(), 0,
                                            100) == 0)
{
}

CExportProgress::~CExportProgress()
{
    restore();
}

void CExportProgress::restore()
{
    if (m_shown)
        acedRestoreStatusBar();
    // Makes a second call, such as the destructor's after an explicit restore, do nothing.
    m_shown = false;
}

void CExportProgress::step(std::size_t count)
{
    m_done += static_cast<int>(count);
    if (m_total > 0)
        moveTo(static_cast<double>(m_done) / m_total * m_stepsShare);
}

void CExportProgress::shareWithWrite(double stepsShare)
{
    m_stepsShare = stepsShare < 0.0 ? 0.0 : stepsShare > 1.0 ? 1.0 : stepsShare;
}

void CExportProgress::writeStep(std::size_t written, std::size_t total)
{
    // With a share of 0.2, 50 of 100 meshes written give 0.2 + 0.8 * 0.5 = 0.6, shown as 60.
    if (total > 0)
        moveTo(m_stepsShare +
               (1.0 - m_stepsShare) * static_cast<double>(written) / static_cast<double>(total));
}

void CExportProgress::moveTo(double fraction)
{
    if (!m_shown)
        return;
    const int percent = static_cast<int>(fraction * 100.0);
    // The meter never moves back, and repeated percentages are dropped.
    if (percent > m_last)
    {
        acedSetStatusBarProgressMeterPos(percent);
        m_last = percent;
    }
}
