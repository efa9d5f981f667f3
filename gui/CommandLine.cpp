/*
 * Serves as the host's console inside a dock widget. Host output comes in through a custom stdio
 * stream whose write callback ends in print; typed lines go out as the lineEntered signal. The
 * constructor installs the stream and remembers the one before it, and the destructor puts that
 * one back. Key presses in the input line pass eventFilter first, while Enter is left to the line
 * edit and returns through returnPressed.
 */
#include "gui/CommandLine.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include "host/ed/AcEdConsole.h"

namespace
{
constexpr const char* kIdlePrompt = "Command:";
// Lines kept in the output; older ones scroll away.
constexpr int kOutputLines = 5000;

ssize_t writeToCommandLine(void* cookie, const char* bytes, size_t size)
{
    static_cast<CommandLine*>(cookie)->print(QString::fromUtf8(bytes, qsizetype(size)));
    // Reporting the full size tells stdio that everything was taken; a smaller count would be
    // treated as a write error.
    return ssize_t(size);
}
} // namespace

CommandLine::CommandLine(QWidget* parent)
    : QDockWidget(tr("Command line"), parent), m_output(new QPlainTextEdit),
      m_prompt(new QLabel(tr(kIdlePrompt))), m_input(new QLineEdit)
{
    setObjectName("commandLine");
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_output->setReadOnly(true);
    m_output->setMaximumBlockCount(kOutputLines);
    m_output->setFont(QFont("Monospace"));
    m_input->setFont(QFont("Monospace"));
    m_input->installEventFilter(this);
    auto* body = new QWidget;
    auto* inputRow = new QHBoxLayout;
    inputRow->addWidget(m_prompt);
    inputRow->addWidget(m_input, 1);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_output, 1);
    layout->addLayout(inputRow);
    setWidget(body);
    connect(m_input, &QLineEdit::returnPressed, this, &CommandLine::enter);

    // The host's command line writes through a stream; this one ends in the widget. Unbuffered,
    // so that a prompt shows before the host waits for its answer.
    cookie_io_functions_t functions{};
    functions.write = writeToCommandLine;
    m_stream = fopencookie(this, "w", functions);
    if (m_stream != nullptr)
    {
        std::setvbuf(m_stream, nullptr, _IONBF, 0);
        m_previousStream = AcEdConsole::instance().setStream(m_stream, false);
    }
}

CommandLine::~CommandLine()
{
    if (m_stream == nullptr)
        return;
    AcEdConsole::instance().endLine();
    // The earlier stream goes back before the close, or the host would be left writing to a closed
    // one.
    AcEdConsole::instance().setStream(m_previousStream, false);
    std::fclose(m_stream);
}

void CommandLine::print(const QString& text)
{
    // Text is inserted at the cursor, which a click in the output may have moved. No line break is
    // added, so text printed in pieces joins up.
    m_output->moveCursor(QTextCursor::End);
    m_output->insertPlainText(text);
    m_output->verticalScrollBar()->setValue(m_output->verticalScrollBar()->maximum());
}

void CommandLine::setPrompt(const QString& prompt)
{
    m_prompt->setText(prompt.isEmpty() ? tr(kIdlePrompt) : prompt);
}

QString CommandLine::prompt() const
{
    return m_prompt->text();
}

QString CommandLine::text() const
{
    return m_output->toPlainText();
}

void CommandLine::enter()
{
    const QString line = m_input->text();
    m_input->clear();
    // Blank lines and a repeat of the latest line are not remembered, though they are still echoed
    // and emitted.
    if (!line.trimmed().isEmpty() && (m_history.isEmpty() || m_history.back() != line))
        m_history.append(line);
    // One past the last entry stands for the empty new line, so the next Up recalls the newest
    // entry.
    m_historyAt = int(m_history.size());
    AcEdConsole::instance().endLine();
    // Echoed before the signal, so that the line stands above whatever its receivers print.
    print(m_prompt->text() + " " + line + "\n");
    emit lineEntered(line);
}

bool CommandLine::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_input || event->type() != QEvent::KeyPress)
        return QDockWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // As on the host's command line, Space on an empty line enters it: it ends a selection.
    if (key == Qt::Key_Space && m_input->text().isEmpty())
    {
        enter();
        return true;
    }
    if (key == Qt::Key_Escape)
    {
        m_input->clear();
        print("*Cancel*\n");
        emit cancelled();
        return true;
    }
    // Returning false passes the key on to the line edit for normal typing.
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    if (m_history.isEmpty())
        return true;
    // With three entries the position starts at 3: Up gives 2, the newest, and further Ups stop at
    // 0. Down from 2 gives 3, which clears the input.
    m_historyAt = std::clamp(m_historyAt + (key == Qt::Key_Up ? -1 : 1), 0, int(m_history.size()));
    m_input->setText(m_historyAt < int(m_history.size()) ? m_history[m_historyAt] : QString());
    return true;
}
