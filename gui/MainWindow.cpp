#include "gui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextStream>

#include "export/LumoraUtils.h"
#include "gui/CommandLine.h"
#include "gui/DrawingDocument.h"
#include "gui/DrawingPicker.h"
#include "gui/DrawingScene.h"
#include "gui/DrawingView.h"
#include "gui/HostSession.h"
#include "gui/ProgressMeter.h"
#include "gui/VrmlPreview.h"
#include "host/db/AcDbHostApplicationServices.h"
#include "host/rx/AcArray.h"

namespace
{
constexpr int kRecentDrawings = 8;
constexpr const char* kRecentKey = "recentDrawings";

// "x,y" or "x,y,z" in drawing units.
bool parsePoint(const QString& text, QVector3D& point)
{
    const QStringList parts = text.split(',');
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    bool ok[3] = {true, true, true};
    point = QVector3D(parts[0].toFloat(&ok[0]), parts[1].toFloat(&ok[1]),
                      parts.size() == 3 ? parts[2].toFloat(&ok[2]) : 0.0f);
    return ok[0] && ok[1] && ok[2];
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
    buildMenus();
    connect(m_tabs, &QTabWidget::currentChanged, this, &MainWindow::activateTab);
    connect(m_tabs, &QTabWidget::tabCloseRequested, this, &MainWindow::closeTab);
    connect(m_commandLine, &CommandLine::lineEntered, this, &MainWindow::runLine);
    QString error = tr("the host session is not set up");
    if (HostSession::current() == nullptr || !HostSession::current()->isReady(error))
        m_commandLine->print("Exports are not available: " + error + "\n");
    statusBar()->showMessage(tr("Ready"));
}

MainWindow::~MainWindow()
{
    // The views go before the documents that own their scenes.
    while (m_tabs->count() > 0)
    {
        QWidget* page = m_tabs->widget(0);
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
    file->addAction(tr("&Save"), QKeySequence::Save, this, [this] { runLine("SAVE"); });
    file->addAction(tr("&Export selection..."), this,
                    [this]
                    {
                        const QString path = QFileDialog::getSaveFileName(
                            this, tr("Export to VRML"), QString(), tr("VRML files (*.wrl)"));
                        if (!path.isEmpty())
                            exportSelection(path);
                    });
    file->addAction(tr("&Close"), QKeySequence::Close, this,
                    [this] { closeTab(m_tabs->currentIndex()); });
    file->addSeparator();
    file->addAction(tr("&Quit"), QKeySequence::Quit, this, &QWidget::close);
    updateRecentMenu();

    QMenu* view = menuBar()->addMenu(tr("&View"));
    view->addAction(tr("Zoom &extents"), QKeySequence(Qt::Key_Home), this,
                    [this] { runLine("ZOOM E"); });
    view->addSeparator();
    view->addAction(tr("&Top"), this, [this] { runLine("VIEW TOP"); });
    view->addAction(tr("&Front"), this, [this] { runLine("VIEW FRONT"); });
    view->addAction(tr("&Side"), this, [this] { runLine("VIEW SIDE"); });
    view->addAction(tr("&Isometric"), this, [this] { runLine("VIEW ISO"); });
}

void MainWindow::updateRecentMenu()
{
    m_recentMenu->clear();
    const QStringList recent = QSettings().value(kRecentKey).toStringList();
    for (const QString& path : recent)
        m_recentMenu->addAction(QFileInfo(path).fileName() + "  (" + path + ")", this,
                                [this, path] { openDrawing(path); });
    m_recentMenu->setEnabled(!recent.isEmpty());
}

void MainWindow::rememberRecent(const QString& path)
{
    QSettings settings;
    QStringList recent = settings.value(kRecentKey).toStringList();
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
    m_messages.append(text);
    m_commandLine->print(text + "\n");
    // A script runs unattended: its messages go to the command line only.
    if (!m_scriptRunning)
        QMessageBox::warning(this, title, text);
}

bool MainWindow::openDrawing(const QString& path)
{
    QString error;
    std::unique_ptr<DrawingDocument> document = DrawingDocument::open(path, error);
    if (!document)
    {
        showMessage(tr("Open drawing"), error);
        return false;
    }
    for (const QString& problem : document->problems())
        m_commandLine->print(problem + "\n");
    DrawingDocument& opened = *document;
    m_documents.push_back(std::move(document));
    DrawingView* view = opened.view(m_tabs);
    connect(view, &DrawingView::renderingFailed, this,
            [this](const QString& reason) {
                showMessage(tr("Drawing view"), tr("The drawing cannot be drawn: %1").arg(reason));
            });
    connect(view, &DrawingView::selectionChanged, this,
            [this, view] {
                statusBar()->showMessage(tr("%n selected", nullptr, int(view->selection().size())));
            });
    acdbHostApplicationServices()->setWorkingDatabase(opened.database());
    const int index = m_tabs->addTab(view, QFileInfo(path).fileName());
    m_tabs->setTabToolTip(index, path);
    m_tabs->setCurrentIndex(index);
    opened.showActiveView();
    rememberRecent(path);
    m_commandLine->print(tr("Opened %1: %n entities shown", nullptr,
                            int(opened.existingView()->scene().entities.size()))
                             .arg(path) +
                         "\n");
    return true;
}

bool MainWindow::openPreview(const QString& path)
{
    auto* preview = new VrmlPreview(m_tabs);
    const bool shown = preview->load(path);
    const int index = m_tabs->addTab(preview, tr("Preview: %1").arg(QFileInfo(path).fileName()));
    m_tabs->setTabToolTip(index, path);
    m_tabs->setCurrentIndex(index);
    if (!shown)
        showMessage(tr("Preview"), tr("%1 cannot be shown: %2")
                                       .arg(path, preview->errorList()->count() > 0
                                                      ? preview->errorList()->item(0)->text()
                                                      : tr("unreadable")));
    return shown;
}

DrawingDocument* MainWindow::currentDocument() const
{
    QWidget* page = m_tabs->currentWidget();
    for (const auto& document : m_documents)
        if (document->existingView() == page)
            return document.get();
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
    if (DrawingDocument* document = currentDocument())
        acdbHostApplicationServices()->setWorkingDatabase(document->database());
}

bool MainWindow::askToSave(DrawingDocument& document)
{
    if (!document.isModified())
        return true;
    if (m_scriptRunning)
        return true;
    const auto answer = QMessageBox::question(
        this, tr("Unsaved changes"),
        tr("%1 has changes that are not saved. Save them?")
            .arg(QFileInfo(document.path()).fileName()),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Discard)
        return true;
    QString error;
    if (document.save(error))
        return true;
    showMessage(tr("Save"), error);
    return false;
}

bool MainWindow::closeTab(int index)
{
    if (index < 0 || index >= m_tabs->count())
        return false;
    QWidget* page = m_tabs->widget(index);
    const auto owner = std::find_if(m_documents.begin(), m_documents.end(),
                                    [page](const auto& d) { return d->existingView() == page; });
    if (owner != m_documents.end() && !askToSave(**owner))
        return false;
    m_tabs->removeTab(index);
    delete page;
    if (owner != m_documents.end())
        m_documents.erase(owner);
    activateTab(m_tabs->currentIndex());
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    for (const auto& document : m_documents)
        if (!askToSave(*document))
        {
            event->ignore();
            return;
        }
    event->accept();
}

bool MainWindow::exportSelection(const QString& path)
{
    DrawingView* view = currentView();
    if (view == nullptr || view->selection().empty())
    {
        showMessage(tr("Export"), tr("Select the objects to export first."));
        return false;
    }
    AcArray<AcDbObjectId> ids;
    for (AcDbObjectId id : view->selectedIds())
        ids.append(id);
    const QString target = QFileInfo(path).absoluteFilePath();
    if (!LumoraUtils::convertEntities(ids, target.toStdWString().c_str()))
    {
        showMessage(tr("Export"), tr("%1 could not be written.").arg(target));
        return false;
    }
    m_lastExport = target;
    m_commandLine->print(tr("Exported %n entities to %1", nullptr, int(ids.length())).arg(target) +
                         "\n");
    return openPreview(target);
}

void MainWindow::selectInRectangle(const QStringList& arguments, bool crossing)
{
    DrawingView* view = currentView();
    QVector3D first, second;
    if (view == nullptr || arguments.size() != 2 || !parsePoint(arguments[0], first) ||
        !parsePoint(arguments[1], second))
    {
        m_commandLine->print(tr("Give two corners: x,y x,y") + "\n");
        return;
    }
    const auto& origin = view->scene().origin;
    const QVector3D shift{float(origin[0]), float(origin[1]), float(origin[2])};
    const QPointF a = view->camera().toPixel(first - shift, view->size());
    const QPointF b = view->camera().toPixel(second - shift, view->size());
    const DrawingPicker picker(view->scene(), view->camera(), view->size());
    const QRectF rect = QRectF(a, b).normalized();
    view->addToSelection(crossing ? picker.crossingSelect(rect) : picker.windowSelect(rect));
}

bool MainWindow::runLocalCommand(const QString& name, const QStringList& arguments)
{
    DrawingView* view = currentView();
    const QString first = arguments.value(0).toUpper();
    if (name == "OPEN" && !arguments.isEmpty())
        openDrawing(arguments.join(' '));
    else if (name == "PREVIEW")
    {
        const QString path = arguments.isEmpty() ? m_lastExport : arguments.join(' ');
        if (path.isEmpty())
            m_commandLine->print(tr("No file exported yet: PREVIEW FILE.wrl") + "\n");
        else
            openPreview(path);
    }
    else if (name == "EXPORT" && !arguments.isEmpty())
        exportSelection(arguments.join(' '));
    else if (name == "SAVE")
    {
        QString error;
        if (DrawingDocument* document = currentDocument(); document && !document->save(error))
            showMessage(tr("Save"), error);
    }
    else if (name == "CLOSE")
        closeTab(m_tabs->currentIndex());
    else if (name == "QUIT")
        close();
    else if (name == "SELECT" && view != nullptr)
    {
        if (first == "ALL")
        {
            std::vector<int> all(view->scene().entities.size());
            for (std::size_t i = 0; i < all.size(); ++i)
                all[i] = int(i);
            view->setSelection(all);
        }
        else if (first == "NONE")
            view->setSelection({});
        else if (first == "W" || first == "WINDOW" || first == "C" || first == "CROSSING")
            selectInRectangle(arguments.mid(1), first.startsWith('C'));
        else
            return false;
    }
    else if ((name == "ZOOM" && (first == "E" || first == "EXTENTS")) || name == "ZE")
    {
        if (view != nullptr)
            view->zoomExtents();
    }
    else if (name == "VIEW" && view != nullptr)
    {
        static const std::pair<const char*, ViewCamera::Standard> kViews[] = {
            {"TOP", ViewCamera::Standard::kTop},
            {"FRONT", ViewCamera::Standard::kFront},
            {"SIDE", ViewCamera::Standard::kSide},
            {"ISO", ViewCamera::Standard::kIsometric}};
        for (const auto& [text, standard] : kViews)
            if (first == text)
            {
                view->setStandardView(standard);
                return true;
            }
        return false;
    }
    else
        return false;
    return true;
}

void MainWindow::runLine(const QString& line)
{
    QStringList words = line.trimmed().split(' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return;
    const QString name = words.takeFirst().toUpper();
    if (!runLocalCommand(name, words))
        m_commandLine->print(tr("Unknown command \"%1\".").arg(name) + "\n");
}

bool MainWindow::runScript(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    {
        showMessage(tr("Script"), tr("%1: %2").arg(path, file.errorString()));
        return false;
    }
    m_scriptRunning = true;
    QTextStream lines(&file);
    while (!lines.atEnd())
    {
        const QString line = lines.readLine();
        if (line.trimmed().startsWith(';'))
            continue;
        m_commandLine->print(m_commandLine->prompt() + " " + line + "\n");
        runLine(line);
        QCoreApplication::processEvents();
    }
    m_scriptRunning = false;
    return true;
}

bool MainWindow::selectEntities(std::vector<AcDbObjectId>& ids)
{
    DrawingView* view = currentView();
    if (view == nullptr)
        return false;
    QEventLoop wait;
    bool accepted = false;
    const auto ended = connect(view, &DrawingView::selectionEnded, &wait,
                               [&](bool ok)
                               {
                                   accepted = ok;
                                   wait.quit();
                               });
    view->setPickMode(DrawingView::PickMode::kSelect);
    view->setFocus();
    wait.exec();
    disconnect(ended);
    if (!accepted)
        return false;
    ids = view->selectedIds();
    return true;
}

bool MainWindow::pickEntity(AcDbObjectId& id, AcGePoint3d& point)
{
    DrawingView* view = currentView();
    if (view == nullptr)
        return false;
    QEventLoop wait;
    int picked = -1;
    QVector3D at;
    const auto clicked = connect(view, &DrawingView::entityPicked, &wait,
                                 [&](int entity, QVector3D where)
                                 {
                                     picked = entity;
                                     at = where;
                                     wait.quit();
                                 });
    const auto ended = connect(view, &DrawingView::selectionEnded, &wait, [&] { wait.quit(); });
    view->setPickMode(DrawingView::PickMode::kSingleEntity);
    view->setFocus();
    wait.exec();
    disconnect(clicked);
    disconnect(ended);
    view->setPickMode(DrawingView::PickMode::kSelect);
    if (picked < 0)
        return false;
    const auto& origin = view->scene().origin;
    id = view->scene().entities[std::size_t(picked)].id;
    point = AcGePoint3d(at.x() + origin[0], at.y() + origin[1], at.z() + origin[2]);
    return true;
}
