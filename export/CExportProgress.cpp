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
    m_shown = false;
}

void CExportProgress::step(std::size_t count)
{
    m_done += static_cast<int>(count);
    if (!m_shown || m_total <= 0)
        return;
    const int percent = static_cast<int>(static_cast<double>(m_done) / m_total * 100.0);
    if (percent > m_last)
    {
        acedSetStatusBarProgressMeterPos(percent);
        m_last = percent;
    }
}
