#pragma once
#include <QObject>
#include <QString>
#include <deque>
#include <string>

#include "host/ed/AcEdInput.h"

class QEventLoop;

// The host's command-line input in the window: lines typed on the command line, chosen from a
// menu or made by the mouse (a selection becomes the handles it picked). A prompt with no line
// waiting keeps the window responsive until one comes, the user cancels, or the window closes
// (the input then ends).
class WindowInput : public QObject, public AcEdInput
{
    Q_OBJECT

  public:
    WindowInput() = default;
    ~WindowInput() override;

    Result readLine(const std::string& prompt, std::string& line) override;
    bool isInteractive() const override { return true; }

    // A line to answer the current or next prompt with.
    void submit(const QString& line);
    // Cancels the prompt being asked (Escape).
    void cancel();
    // Ends the input: every prompt from now on gets kEnd.
    void end();

    bool hasQueuedLines() const { return !m_lines.empty(); }
    // True while a prompt waits for an answer.
    bool isWaiting() const { return m_wait != nullptr; }
    const std::string& currentPrompt() const { return m_prompt; }

  signals:
    // A prompt is shown (UTF-8 decoded); answered() when it got its answer.
    void prompted(const QString& prompt);
    void answered();

  private:
    std::deque<std::string> m_lines;
    QEventLoop* m_wait = nullptr;
    std::string m_prompt;
    bool m_cancelled = false;
    bool m_ended = false;
};
