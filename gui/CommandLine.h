#pragma once
#include <QDockWidget>
#include <QStringList>
#include <cstdio>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The command line docked at the bottom of the window: what the host prints (acutPrintf and the
// messages of commands) above, the current prompt and an input line below, with the history of
// entered lines on the Up and Down keys. Space on an empty input line enters it, as Enter does.
//
// While the window lives, the host's command-line stream writes into this widget.
class CommandLine : public QDockWidget
{
    Q_OBJECT

  public:
    explicit CommandLine(QWidget* parent = nullptr);
    ~CommandLine() override;

    // Appends host output (UTF-8; line breaks as printed).
    void print(const QString& text);
    // The prompt in front of the input line ("Command:" when idle).
    void setPrompt(const QString& prompt);
    QString prompt() const;
    // Everything printed so far (for tests and for copying).
    QString text() const;
    QLineEdit* input() const { return m_input; }
    const QStringList& history() const { return m_history; }

  signals:
    // A line entered (Enter), as typed.
    void lineEntered(const QString& line);
    // Escape in the input line: the prompt is to be cancelled.
    void cancelled();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void enter();

    QPlainTextEdit* m_output;
    QLabel* m_prompt;
    QLineEdit* m_input;
    QStringList m_history;
    int m_historyAt = 0;
    std::FILE* m_stream = nullptr;
    std::FILE* m_previousStream = nullptr;
};
