#include "gui/ProgressMeter.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <cstdlib>
#include <string>

ProgressMeter::ProgressMeter(QStatusBar* statusBar)
    : m_label(new QLabel(statusBar)), m_bar(new QProgressBar(statusBar))
{
    m_bar->setMaximumWidth(240);
    statusBar->addPermanentWidget(m_label);
    statusBar->addPermanentWidget(m_bar);
    m_label->hide();
    m_bar->hide();
    m_previous = acedSetStatusBarObserver(this);
}

ProgressMeter::~ProgressMeter()
{
    acedSetStatusBarObserver(m_previous);
}

void ProgressMeter::meterShown(const wchar_t* label, int minPos, int maxPos)
{
    m_label->setText(QString::fromStdWString(label ? std::wstring(label) : std::wstring()));
    m_bar->setRange(minPos, maxPos);
    m_bar->setValue(minPos);
    m_label->show();
    m_bar->show();
    m_highest = minPos;
    m_painted = minPos;
    ++m_meters;
    // The export runs on this thread: the bar repaints only when events are let through.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressMeter::meterMoved(int pos)
{
    m_bar->setValue(pos);
    m_highest = std::max(m_highest, pos);
    // A repaint per percent is enough; a million entities need not make a million repaints.
    const int range = std::max(1, m_bar->maximum() - m_bar->minimum());
    if (std::abs(pos - m_painted) * 100 >= range || pos == m_bar->maximum())
    {
        m_painted = pos;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void ProgressMeter::restored()
{
    m_label->hide();
    m_bar->hide();
}
