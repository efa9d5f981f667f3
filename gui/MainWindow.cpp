#include "gui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <algorithm>

#include "app/CommandHooks.h"
#include "app/ExportRequest.h"
#include "gui/CommandLine.h"
#include "gui/DrawingDocument.h"
#include "gui/DrawingScene.h"
#include "gui/DrawingView.h"
#include "gui/GuiHost.h"
#include "gui/ProgressMeter.h"
#include "gui/VrmlPreview.h"
#include "host/ap/AcApDocManager.h"
#include "host/ap/AcApDocument.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AdsCodes.h"
#include "host/db/acdbOpen.h"
#include "host/ed/AcEdCommandLine.h"
#include "host/ed/AcEdCommandProcessor.h"
#include "host/ed/AcEdInput.h"
#include "host/ed/AcEdMenuGroups.h"
#include "host/ed/AcEdScriptInput.h"
#include "host/ed/acedGetVar.h"
#include "host/ed/acedSSGet.h"
#include "host/ed/acutPrintf.h"
#include "host/ui/qt/QtDialogBackend.h"

namespace
{
constexpr int kRecentDrawings = 8;
// The key under which the list is stored between runs; another name would lose the saved list.
constexpr const char* kRecentKey = "recentDrawings";
// Compared character for character, trailing space included, with the prompt being shown. If the
// texts differed, a selection made beforehand would not be offered and a rectangle would answer
// with its first entity only.
constexpr const char* kSelectPrompt = "Select objects: ";

// Writes entities as a user would type them: two with the handles 2A and 2B give "2A 2B". The
// indexes must belong to the view's current scene.
QString handlesOf(const DrawingView& view, const std::vector<int>& entities)
{
    QStringList handles;
    for (int index : entities)
        handles.append(
            QString::fromStdWString(view.scene().entities[std::size_t(index)].id.handle().text()));
    return handles.join(' ');
}

short fileDialogSetting()
{
    resbuf value{};
    // Dialogs count as on when the variable cannot be read.
    return acedGetVar(L"filedia", &value) == RTNORM ? value.resval.rint : short(1);
}

void setFileDialogSetting(short on)
{
    resbuf value{};
    // The type tells which member of the union holds the value, so it must be set along with it.
    value.restype = RTSHORT;
    value.resval.rint = on;
    acedSetVar(L"filedia", &value);
}

// A cancelled prompt and the end of input both leave `answered` false, and the window's commands
// then return RTCAN.
std::string askLine(const std::string& prompt, AcEdCommandLine::Mode mode, bool& answered)
{
    std::string answer;
    answered =
        AcEdCommandLine::instance().ask(prompt, answer, mode) == AcEdCommandLine::Result::kAnswer;
    return answer;
}
} // namespace

MainWindow::MainWindow() : m_tabs(new QTabWidget(this)), m_commandLine(new CommandLine(this))
{
    setWindowTitle("Lumora");
    resize(1280, 860);
    m_tabs->setTabsClosable(true);
    m_tabs->setDocumentMode(true);
    setCentralWidget(m_tabs);
    addDockWidget(Qt::BottomDockWidgetArea, m_commandLine);
    resizeDocks({m_commandLine}, {150}, Qt::Vertical);
    m_meter = std::make_unique<ProgressMeter>(statusBar());
    // The module's dialogs are windows of their own, modal to this one.
    m_dialogs = std::make_unique<QtDialogBackend>(this);
    AfxSetUiBackend(m_dialogs.get());
    buildMenus();
    connect(m_tabs, &QTabWidget::currentChanged, this, &MainWindow::activateTab);
    connect(m_tabs, &QTabWidget::tabCloseRequested, this, &MainWindow::closeTab);
    connect(m_commandLine, &CommandLine::lineEntered, this, &MainWindow::runLine);
    connect(m_commandLine, &CommandLine::cancelled, this, [this] { m_input.cancel(); });
    connect(&m_input, &WindowInput::prompted, this, &MainWindow::promptShown);
    connect(&m_input, &WindowInput::answered, this, [this] { m_commandLine->setPrompt({}); });
    AcEdCommandLine::instance().setInput(&m_input);
    registerWindowCommands();
    // The file the module's command wrote, so that the preview can show it afterwards; a failed
    // export wrote none (the former file is no preview of it).
    commandHooks().exportFinished = [this](const ExportReport& report)
    { m_exportWritten = QString::fromStdWString(report.file); };
    if (GuiHost::current() == nullptr || !GuiHost::current()->moduleLoaded())
        m_commandLine->print(
            tr("The module is not loaded: %1\n")
                .arg(GuiHost::current() ? GuiHost::current()->moduleError() : tr("no host")));
    statusBar()->showMessage(tr("Ready"));
    syncMenus();
}

MainWindow::~MainWindow()
{
    // Stops the processLines loop at its next turn, while ending the input below releases a prompt
    // that still waits.
    m_closing = true;
    m_input.end();
    // Another input may have been set since, and that one is not ours to remove.
    if (AcEdCommandLine::instance().input() == &m_input)
        AcEdCommandLine::instance().setInput(nullptr);
    // The export hook captures this window, so it must not outlive it.
    resetCommandHooks();
    // Withdrawn while m_dialogs still exists; the member is destroyed only after this body.
    AfxSetUiBackend(nullptr);
    // The views go before the documents whose scenes they draw; the documents stay open in the
    // document manager until the host ends.
    while (m_tabs->count() > 0)
    {
        QWidget* page = m_tabs->widget(0);
        // Removing a tab does not delete its page, so that is done separately.
        m_tabs->removeTab(0);
        delete page;
    }
    m_documents.clear();
}

void MainWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&Open..."), QKeySequence::Open, this,
                    [this]
                    {
                        const QString path =
                            QFileDialog::getOpenFileName(this, tr("Open drawing"), QString(),
                                                         tr("Drawings (*.dxf);;All files (*)"));
                        if (!path.isEmpty())
                            openDrawing(path);
                    });
    m_recentMenu = file->addMenu(tr("Open &recent"));
    file->addAction(tr("Open &VRML..."), this,
                    [this]
                    {
                        const QString path = QFileDialog::getOpenFileName(
                            this, tr("Open VRML file"), QString(),
                            tr("VRML files (*.wrl *.wrz *.wrl.gz);;All files (*)"));
                        if (!path.isEmpty())
                            openPreview(path);
                    });
    file->addSeparator();
    // Sent as a typed line, so that the menu and the command line share one path, including the
    // update after the command.
    file->addAction(tr("&Save"), QKeySequence::Save, this, [this] { runLine("SAVE"); });
    file->addAction(tr("Save &As..."), QKeySequence::SaveAs, this, [this] { runLine("SAVEAS"); });
    file->addAction(tr("&Export to VRML..."), this, [this] { runLine("lumora"); });
    file->addAction(tr("&Close"), QKeySequence::Close, this,
                    [this] { closeTab(m_tabs->currentIndex()); });
    file->addSeparator();
    file->addAction(tr("&Quit"), QKeySequence::Quit, this, &QWidget::close);
    updateRecentMenu();

    QMenu* view = menuBar()->addMenu(tr("&View"));
    // The E answers the question zoomCommand asks, so no prompt is left open.
    view->addAction(tr("Zoom &extents"), QKeySequence(Qt::Key_Home), this,
                    [this] { runLine("ZOOM E"); });
    view->addSeparator();
    view->addAction(tr("&Top"), this, [this] { runLine("VIEW TOP"); });
    view->addAction(tr("&Front"), this, [this] { runLine("VIEW FRONT"); });
    view->addAction(tr("&Side"), this, [this] { runLine("VIEW SIDE"); });
    view->addAction(tr("&Isometric"), this, [this] { runLine("VIEW ISO"); });
}

void MainWindow::registerWindowCommands()
{
    AcEdCommandProcessor& processor = AcEdCommandProcessor::instance();
    processor.addHostCommand(L"PREVIEW", [this] { return previewCommand(); });
    processor.addHostCommand(L"ZOOM", [this] { return zoomCommand(); });
    processor.addHostCommand(L"VIEW", [this] { return viewCommand(); });
    processor.addHostCommand(L"SELECT", [this] { return selectCommand(); });
    processor.addHostCommand(L"QUIT", [this] { return quitCommand(); });
}

void MainWindow::updateRecentMenu()
{
    m_recentMenu->clear();
    const QStringList recent = QSettings().value(kRecentKey).toStringList();
    // Each action keeps its own copy of the path, since the list is gone when the action is
    // triggered.
    for (const QString& path : recent)
        m_recentMenu->addAction(QFileInfo(path).fileName() + "  (" + path + ")", this,
                                [this, path] { openDrawing(path); });
    m_recentMenu->setEnabled(!recent.isEmpty());
}

void MainWindow::rememberRecent(const QString& path)
{
    QSettings settings;
    QStringList recent = settings.value(kRecentKey).toStringList();
    // Absolute paths make one entry of a file opened under different relative names. Opening it
    // again moves it to the front; a ninth drawing pushes out the oldest.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    recent.removeAll(absolute);
    recent.prepend(absolute);
    while (recent.size() > kRecentDrawings)
        recent.removeLast();
    settings.setValue(kRecentKey, recent);
    updateRecentMenu();
}

void MainWindow::showMessage(const QString& title, const QString& text)
{
    // Recorded and printed in any case; just the box depends on whether someone is there to close
    // it.
    m_messages.append(text);
    m_commandLine->print(text + "\n");
    // A script runs unattended: its messages go to the command line only.
    if (!m_scriptRunning && !m_unattended)
        QMessageBox::warning(this, title, text);
}

bool MainWindow::openDrawing(const QString& path)
{
    QString error;
    QStringList problems;
    std::unique_ptr<AcDbDatabase> database = DrawingDocument::read(path, error, problems);
    if (!database)
    {
        showMessage(tr("Open drawing"), error);
        return false;
    }
    // Problems are reported but do not stop the opening; only a null database does.
    for (const QString& problem : problems)
        m_commandLine->print(problem + "\n");
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Opening tells every module of the new drawing; the module queues its menu loader then.
    acDocManager->addDocument(std::move(database), absolute.toStdWString());
    // Run now, so that what the module has queued is done before afterCommand reads the menu
    // groups.
    AcEdCommandProcessor::instance().runQueuedExpressions();
    rememberRecent(absolute);
    // This is what creates the tab, through syncDocuments; nothing above touches the tabs.
    afterCommand();
    return true;
}

bool MainWindow::openPreview(const QString& path)
{
    auto* preview = new VrmlPreview(m_tabs);
    const bool shown = preview->load(path);
    if (preview->scene() == nullptr)
    {
        // Nothing was read: the reason, and no empty tab.
        const QString reason = preview->errorList()->count() > 0
                                   ? preview->errorList()->item(0)->text()
                                   : path + tr(": cannot be read");
        delete preview;
        showMessage(tr("Preview"), tr("Cannot preview %1").arg(reason));
        return false;
    }
    const int index = m_tabs->addTab(preview, tr("Preview: %1").arg(QFileInfo(path).fileName()));
    m_tabs->setTabToolTip(index, path);
    m_tabs->setCurrentIndex(index);
    if (!shown)
        showMessage(tr("Preview"), tr("%1 cannot be shown: %2")
                                       .arg(path, preview->errorList()->count() > 0
                                                      ? preview->errorList()->item(0)->text()
                                                      : tr("it holds no scene")));
    return shown;
}

// Null when a preview or nothing is in front. Finds the drawing by its page, so it depends on each
// entry of m_documents having its view in a tab.
DrawingDocument* MainWindow::currentDocument() const
{
    QWidget* page = m_tabs->currentWidget();
    for (const auto& [document, drawing] : m_documents)
        if (drawing->existingView() == page)
            return drawing.get();
    return nullptr;
}

DrawingView* MainWindow::currentView() const
{
    return qobject_cast<DrawingView*>(m_tabs->currentWidget());
}

VrmlPreview* MainWindow::currentPreview() const
{
    return qobject_cast<VrmlPreview*>(m_tabs->currentWidget());
}

void MainWindow::activateTab(int)
{
    // The drawing of the tab in front is the one commands work on.
    if (DrawingDocument* drawing = currentDocument())
    {
        acDocManager->setCurDocument(drawing->document());
        m_frontDocument = drawing->document();
    }
}

void MainWindow::connectView(DrawingView* view)
{
    connect(view, &DrawingView::renderingFailed, this,
            [this](const QString& reason) {
                showMessage(tr("Drawing view"), tr("The drawing cannot be drawn: %1").arg(reason));
            });
    connect(view, &DrawingView::selectionChanged, this,
            [this, view] {
                statusBar()->showMessage(tr("%n selected", nullptr, int(view->selection().size())));
            });
    connect(view, &DrawingView::selectedByMouse, this,
            [this, view](std::vector<int> added, std::vector<int> removed)
            { answerWithMouse(view, added, removed); });
    connect(view, &DrawingView::selectionEnded, this,
            [this](bool accepted)
            {
                // Without a waiting prompt the line would stay queued and answer some later
                // question.
                if (!m_input.isWaiting())
                    return;
                if (accepted)
                    m_input.submit(QString());
                else
                    m_input.cancel();
            });
}

void MainWindow::syncDocuments()
{
    const std::vector<AcApDocument*> open = acDocManager->documents();
    // Drawings the host closed lose their tabs.
    for (auto it = m_documents.begin(); it != m_documents.end();)
        if (std::find(open.begin(), open.end(), it->first) == open.end())
        {
            if (DrawingView* view = it->second->existingView())
            {
                m_tabs->removeTab(m_tabs->indexOf(view));
                delete view;
            }
            it = m_documents.erase(it);
        }
        else
            ++it;
    // New drawings get tabs, in their own saved view.
    for (AcApDocument* document : open)
        if (m_documents.find(document) == m_documents.end())
        {
            auto drawing = std::make_unique<DrawingDocument>(document);
            DrawingView* view = drawing->view(m_tabs);
            connectView(view);
            const int index = m_tabs->addTab(view, QFileInfo(drawing->path()).fileName());
            m_tabs->setTabToolTip(index, drawing->path());
            AcApDocManager::CurrentDocumentScope scope(document);
            drawing->showActiveView();
            m_commandLine->print(
                tr("%1: %n entities shown\n", nullptr, int(view->scene().entities.size()))
                    .arg(drawing->path()));
            m_documents.emplace(document, std::move(drawing));
        }
    for (auto& [document, drawing] : m_documents)
        drawing->rebuildIfChanged();
    // A drawing the host made current (opened, or switched to by a command) comes to the front;
    // otherwise the tab in front stays, a preview too.
    AcApDocument* current = acDocManager->curDocument();
    if (current == m_frontDocument)
        return;
    m_frontDocument = current;
    if (current != nullptr &&
        (currentDocument() == nullptr || currentDocument()->document() != current))
        if (auto found = m_documents.find(current); found != m_documents.end())
            m_tabs->setCurrentWidget(found->second->existingView());
}

// Menus are matched to groups by name. Those of unloaded groups are removed first, then menus are
// added for groups that have none yet.
void MainWindow::syncMenus()
{
    const auto& groups = AcEdMenuGroups::instance().groups();
    for (auto it = m_groupMenus.begin(); it != m_groupMenus.end();)
    {
        const bool loaded = std::any_of(groups.begin(), groups.end(),
                                        [&](const auto& group) { return group.name == it->first; });
        if (loaded)
            ++it;
        else
        {
            // Deleting the menu also takes it out of the menu bar.
            delete it->second;
            it = m_groupMenus.erase(it);
        }
    }
    for (const AcEdMenuGroups::Group& group : groups)
    {
        // A menu once built is kept as it is, so later changes to its group's items do not show. A
        // group without items is looked at again after the next command.
        if (m_groupMenus.count(group.name) || group.items.empty())
            continue;
        const QString title =
            QString::fromStdWString(group.pulldown.empty() ? group.name : group.pulldown);
        QMenu* menu = menuBar()->addMenu(title);
        menu->setObjectName(QString::fromStdWString(group.name));
        for (const AcEdMenuGroups::Item& item : group.items)
        {
            // Copied, so that the action does not depend on the group's own storage.
            const QString command = QString::fromStdWString(item.command);
            QAction* action = menu->addAction(QString::fromStdWString(item.label), this,
                                              [this, command] { runLine(command); });
            action->setStatusTip(QString::fromStdWString(item.help));
        }
        m_groupMenus.emplace(group.name, menu);
    }
}

void MainWindow::afterCommand()
{
    syncDocuments();
    syncMenus();
    if (!m_exportWritten.isEmpty())
    {
        m_lastExport = m_exportWritten;
        m_exportWritten.clear();
        openPreview(m_lastExport);
    }
}

void MainWindow::promptShown(const QString& prompt)
{
    m_commandLine->setPrompt(prompt.trimmed());
    DrawingView* view = currentView();
    if (view == nullptr)
        return;
    if (prompt.toStdString() == kSelectPrompt)
    {
        m_selectionUsed = true;
        // Entities selected before the command are the answer of its first selection prompt, as
        // if picked now. Only that prompt's: the picks made at it since are already its answers.
        const bool offer =
            m_preselection && !view->selection().empty() && !m_input.hasQueuedLines();
        m_preselection = false;
        if (offer)
        {
            m_selectionOffered = true;
            m_input.submit(handlesOf(*view, view->selection()));
            m_input.submit(QString());
        }
        view->setPickMode(DrawingView::PickMode::kSelect);
    }
}

void MainWindow::answerWithMouse(DrawingView* view, const std::vector<int>& added,
                                 const std::vector<int>& removed)
{
    if (!m_input.isWaiting())
        return;
    QString line;
    if (m_input.currentPrompt() == kSelectPrompt)
        line = removed.empty() ? handlesOf(*view, added) : "R " + handlesOf(*view, removed) + " A";
    else if (!added.empty())
        line = handlesOf(*view, {added.front()});
    if (line.isEmpty())
        return;
    m_commandLine->print(QString::fromStdString(m_input.currentPrompt()) + line + "\n");
    m_selectionUsed = true;
    m_input.submit(line);
}

// An empty text still submits one empty line, the same as Enter. "ZOOM" and "E" on two lines are
// queued in that order.
void MainWindow::runLine(const QString& lines)
{
    for (const QString& line : lines.split('\n'))
        m_input.submit(line);
    // A prompt waiting takes the lines itself; otherwise they start commands.
    if (m_input.isWaiting() || m_processing)
        return;
    processLines();
}

void MainWindow::processLines()
{
    m_processing = true;
    AcEdCommandLine& commandLine = AcEdCommandLine::instance();
    AcEdCommandProcessor& processor = AcEdCommandProcessor::instance();
    while (!m_closing && (m_input.hasQueuedLines() || commandLine.hasPending()))
    {
        std::string answer;
        const AcEdCommandLine::Result result = commandLine.ask("Command: ", answer);
        if (result == AcEdCommandLine::Result::kEnd)
            break;
        if (result == AcEdCommandLine::Result::kCancel)
        {
            commandLine.discardPending();
            continue;
        }
        m_selectionOffered = false;
        m_selectionUsed = false;
        m_selectionKept = false;
        m_preselection = currentView() && !currentView()->selection().empty();
        processor.execute(answer);
        m_preselection = false;
        // A command used up the selection it asked for, as the host's commands do; only SELECT
        // leaves its selection for the next command.
        if ((m_selectionOffered || m_selectionUsed) && !m_selectionKept && currentView())
            currentView()->setSelection({});
        afterCommand();
    }
    m_processing = false;
}

// True means that the script was read and run, not that each of its commands succeeded. The
// settings changed for the run are put back before afterCommand.
bool MainWindow::runScript(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
    {
        showMessage(tr("Script"), tr("%1: %2").arg(path, file.errorString()));
        return false;
    }
    AcEdScriptInput script = AcEdScriptInput::fromText(file.readAll().toStdString());
    // While a script runs, its lines answer every prompt, the file dialog's too.
    const short fileDialog = fileDialogSetting();
    // The old value was read just above, so that the user's setting can be restored rather than
    // simply turned on.
    setFileDialogSetting(0);
    m_scriptRunning = true;
    // Dialogs too take the script's answers, on the command line.
    AfxSetUiBackend(nullptr);
    // The script input is a local object, so m_input has to be back in place before this method
    // returns.
    AcEdCommandLine::instance().setInput(&script);
    // The processor works through the script itself, without processLines, so tabs and menus are
    // brought up to date once, by afterCommand below.
    AcEdCommandProcessor::instance().run();
    AcEdCommandLine::instance().setInput(&m_input);
    AfxSetUiBackend(m_dialogs.get());
    m_scriptRunning = false;
    setFileDialogSetting(fileDialog);
    afterCommand();
    return true;
}

// True means that the drawing may be closed: unchanged, saved or given up. False keeps it open,
// after Cancel or a failed save.
bool MainWindow::askToSave(DrawingDocument& drawing)
{
    // With nobody to answer, unsaved changes are dropped without a question.
    if (!drawing.isModified() || m_scriptRunning || m_unattended)
        return true;
    const auto answer = QMessageBox::question(
        this, tr("Unsaved changes"),
        tr("%1 has changes that are not saved. Save them?")
            .arg(QFileInfo(drawing.path()).fileName()),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Discard)
        return true;
    QString error;
    if (drawing.save(error))
        return true;
    showMessage(tr("Save"), error);
    return false;
}

bool MainWindow::closeTab(int index)
{
    if (index < 0 || index >= m_tabs->count())
        return false;
    QWidget* page = m_tabs->widget(index);
    for (auto& [document, drawing] : m_documents)
        if (drawing->existingView() == page)
        {
            if (!askToSave(*drawing))
                return false;
            // The document manager closes the drawing, and syncDocuments then removes the tab and
            // the map entry. The loop must be left at once, as its iterator may point at the
            // erased entry.
            acDocManager->closeDocument(document);
            syncDocuments();
            return true;
        }
    // Reached for pages that belong to no drawing, such as previews, which have nothing to save.
    m_tabs->removeTab(index);
    delete page;
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The drawings are asked about one after another, and one Cancel keeps the window open; those
    // saved before it stay saved.
    for (auto& [document, drawing] : m_documents)
        if (!askToSave(*drawing))
        {
            event->ignore();
            return;
        }
    m_closing = true;
    // Releases a command that still waits at a prompt.
    m_input.end();
    event->accept();
}

int MainWindow::previewCommand()
{
    // A script's "PREVIEW" alone on its line is the command typed with Enter at its prompt: the
    // last export, without taking the script's next line as the file.
    const AcEdCommandLine& commandLine = AcEdCommandLine::instance();
    if (commandLine.input() != nullptr && !commandLine.input()->isInteractive() &&
        !commandLine.hasPending())
    {
        if (m_lastExport.isEmpty())
        {
            acutPrintf(L"\nNo file exported yet.");
            return RTNORM;
        }
        openPreview(m_lastExport);
        return RTNORM;
    }
    const std::string prompt = m_lastExport.isEmpty()
                                   ? "VRML file to preview: "
                                   : "VRML file to preview <" + m_lastExport.toStdString() + ">: ";
    bool answered = false;
    const QString given =
        QString::fromStdString(askLine(prompt, AcEdCommandLine::Mode::kLine, answered)).trimmed();
    if (!answered)
        return RTCAN;
    const QString path = given.isEmpty() ? m_lastExport : given;
    if (path.isEmpty())
    {
        acutPrintf(L"\nNo file exported yet.");
        return RTNORM;
    }
    openPreview(path);
    return RTNORM;
}

int MainWindow::zoomCommand()
{
    bool answered = false;
    const QString option = QString::fromStdString(
        askLine("Enter an option [Extents]: ", AcEdCommandLine::Mode::kWord, answered));
    if (!answered)
        return RTCAN;
    if (DrawingView* view = currentView();
        view && (option.isEmpty() || option.startsWith('E', Qt::CaseInsensitive)))
        view->zoomExtents();
    return RTNORM;
}

int MainWindow::viewCommand()
{
    bool answered = false;
    const QString option =
        QString::fromStdString(
            askLine("Enter a view [Top/Front/Side/Iso]: ", AcEdCommandLine::Mode::kWord, answered))
            .toUpper();
    if (!answered)
        return RTCAN;
    // The first letter decides, after the answer is made upper case: "iso" becomes "ISO" and
    // matches "I". The letters must stay distinct, as the first match wins.
    static const std::pair<const char*, ViewCamera::Standard> kViews[] = {
        {"T", ViewCamera::Standard::kTop},
        {"F", ViewCamera::Standard::kFront},
        {"S", ViewCamera::Standard::kSide},
        {"I", ViewCamera::Standard::kIsometric}};
    DrawingView* view = currentView();
    for (const auto& [letter, standard] : kViews)
        if (view && option.startsWith(letter))
        {
            view->setStandardView(standard);
            return RTNORM;
        }
    acutPrintf(L"\nInvalid option.");
    return RTNORM;
}

int MainWindow::selectCommand()
{
    DrawingView* view = currentView();
    if (view == nullptr)
        return RTERROR;
    view->setSelection({});
    ads_name set{};
    const int status = acedSSGet(nullptr, nullptr, nullptr, nullptr, set);
    if (status != RTNORM)
        return status == RTCAN ? RTCAN : RTNORM;
    Adesk::Int32 length = 0;
    acedSSLength(set, &length);
    std::vector<int> selected;
    for (Adesk::Int32 i = 0; i < length; ++i)
    {
        ads_name entity{};
        AcDbObjectId id;
        if (acedSSName(set, i, entity) == RTNORM && acdbGetObjectId(id, entity) == Acad::eOk)
            if (const int index = view->scene().indexOf(id); index >= 0)
                selected.push_back(index);
    }
    acedSSFree(set);
    // Kept highlighted for the next command, which takes it as its selection.
    view->setSelection(selected);
    m_selectionKept = true;
    return RTNORM;
}

int MainWindow::quitCommand()
{
    // Ends the processor's run, so that the remaining script lines are not executed.
    if (m_scriptRunning)
        AcEdCommandProcessor::instance().quit(0);
    // Queued, so that closing does not start inside the command that asked for it. The usual
    // question about unsaved changes is still asked, in closeEvent.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    return RTNORM;
}
