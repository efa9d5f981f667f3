#include "gui/WindowInput.h"

#include <QEventLoop>

WindowInput::~WindowInput()
{
    end();
}

AcEdInput::Result WindowInput::readLine(const std::string& prompt, std::string& line)
{
    if (m_ended)
        return Result::kEnd;
    m_prompt = prompt;
    emit prompted(QString::fromStdString(prompt));
    if (m_lines.empty())
    {
        // The answer comes through events: typing, a menu, the mouse. Prompts nest (a command asks
        // while another waits) only through this loop, one at a time.
        QEventLoop wait;
        m_wait = &wait;
        m_cancelled = false;
        wait.exec();
        m_wait = nullptr;
    }
    m_prompt.clear();
    emit answered();
    if (m_ended)
        return Result::kEnd;
    if (m_cancelled || m_lines.empty())
    {
        m_cancelled = false;
        return Result::kCancel;
    }
    line = m_lines.front();
    m_lines.pop_front();
    return Result::kLine;
}

void WindowInput::submit(const QString& line)
{
    m_lines.push_back(line.toStdString());
    if (m_wait != nullptr)
        m_wait->quit();
}

void WindowInput::cancel()
{
    m_lines.clear();
    m_cancelled = true;
    if (m_wait != nullptr)
        m_wait->quit();
}

void WindowInput::end()
{
    m_ended = true;
    if (m_wait != nullptr)
        m_wait->quit();
}
