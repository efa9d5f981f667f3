// The window as a user drives it: a drawing opened, entities selected with the mouse, exported,
// and the exported file in the preview. Runs under a virtual X server with software OpenGL.
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <dlfcn.h>
#include <functional>
#include <optional>
#include <sys/stat.h>

#include "gui/CommandLine.h"
#include "gui/DrawingDocument.h"
#include "gui/DrawingPicker.h"
#include "gui/DrawingScene.h"
#include "gui/DrawingView.h"
#include "gui/GuiHost.h"
#include "gui/MainWindow.h"
#include "gui/ProgressMeter.h"
#include "gui/VrmlPreview.h"
#include "host/ap/AcApDocManager.h"
#include "host/db/AcDbEntity.h"
#include "host/db/AdsCodes.h"
#include "host/db/acdbOpen.h"
#include "host/ed/acedGetVar.h"
#include "host/ui/qt/QtDialogBackend.h"

// Coin defines TRUE and FALSE as macros: after the host's headers, which name constants so.
#include "gui/VrmlScene.h"
#include "gui/VrmlView.h"

namespace
{
// The software OpenGL driver is unloaded before the leak check at exit, which then cannot name the
// library of what the driver keeps to the end; kept loaded, its allocations are suppressed by name
// (lsan.supp).
const bool kDriverKept = []
{
    for (const char* driver : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                               "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
        dlopen(driver, RTLD_LAZY | RTLD_NODELETE);
    return true;
}();

const QString kHouse = QStringLiteral(LUMORA_SOURCE_DIR "/samples/house.dxf");

QString outputPath(const QString& name)
{
    QDir().mkpath(LUMORA_TEST_OUTPUT);
    return QStringLiteral(LUMORA_TEST_OUTPUT "/") + name;
}

// "filedia" 0: the commands ask for a file name at their prompt instead of in a dialog.
void askFileNamesOnTheCommandLine()
{
    resbuf off{};
    off.restype = RTSHORT;
    off.resval.rint = 0;
    acedSetVar(L"filedia", &off);
}

// Pixels that differ from the picture's corner: something besides the background is drawn.
int drawnPixels(const QImage& image)
{
    const QRgb background = image.pixel(2, 2);
    int drawn = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            drawn += image.pixel(x, y) != background;
    return drawn;
}

void drag(QWidget* view, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mousePress(view, Qt::LeftButton, modifiers, from);
    QTest::mouseMove(view, (from + to) / 2);
    QTest::mouseMove(view, to);
    QTest::mouseRelease(view, Qt::LeftButton, modifiers, to);
}

// Runs the steps one after another from the event loop, each a moment after the one before, so
// that the window takes each step's input before the next comes (as a user's clicks come).
struct Steps
{
    std::vector<std::function<void()>> steps;
    std::size_t done = 0;

    void start(QObject* context)
    {
        QTimer::singleShot(100, context,
                           [this, context]
                           {
                               steps[done++]();
                               if (done < steps.size())
                                   start(context);
                           });
    }
    bool finished() const { return done == steps.size(); }
};

// The pixel of the middle of an entity's box, when the picker finds that entity there.
std::optional<QPoint> pixelOn(const DrawingView& view, int entity)
{
    const DrawingScene::Entity& box = view.scene().entities[std::size_t(entity)];
    const QVector3D middle((box.boxMin[0] + box.boxMax[0]) / 2, (box.boxMin[1] + box.boxMax[1]) / 2,
                           (box.boxMin[2] + box.boxMax[2]) / 2);
    const QPoint pixel = view.camera().toPixel(middle, view.size()).toPoint();
    if (DrawingPicker(view.scene(), view.camera(), view.size()).pickAt(pixel) != entity)
        return std::nullopt;
    return pixel;
}
} // namespace

class WindowTest : public QObject
{
    Q_OBJECT

  private:
    GuiHost m_host{LUMORA_MODULE_PATH};
    std::unique_ptr<MainWindow> m_window;

    DrawingView* openHouse()
    {
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()) || !m_window->openDrawing(kHouse))
            return nullptr;
        DrawingView* view = m_window->currentView();
        QTest::qWait(50);
        return view;
    }

  private slots:
    void cleanup()
    {
        if (QTest::currentTestFailed() && m_window)
            qInfo().noquote() << "command line:\n" << m_window->commandLine()->text();
        m_window.reset();
        // The drawings stay with the host until closed; each test starts without any.
        for (AcApDocument* document : acDocManager->documents())
            acDocManager->closeDocument(document);
    }

    void opensTheDrawingInItsActiveView()
    {
        DrawingView* view = openHouse();
        QVERIFY(view != nullptr);
        QVERIFY(!view->scene().entities.empty());
        // The drawing was saved looking from (9, -11, 7) toward its target.
        const QVector3D toViewer = view->camera().toViewer;
        QVERIFY(qFuzzyCompare(toViewer, QVector3D(9, -11, 7).normalized()));
        const QImage frame = view->frameImage();
        QVERIFY2(drawnPixels(frame) > 50, "the view shows the drawing");
        QVERIFY(m_window->grab().save(outputPath("window.png")));
    }

    // Every corpus drawing with faces opens with its faces in the window: most of their corners
    // inside the view, or, for drawings saved with a view that shows them only in part, some.
    void corpusDrawingsOpenOnTheirFaces()
    {
        const QDir corpus(QStringLiteral(LUMORA_SOURCE_DIR "/../shared/corpus/dxf"));
        if (!corpus.exists())
            QSKIP("missing input: no corpus beside the project");
        const QStringList partly = {"acadsharp_sample_r2018", "libredwg_example_named_view_r2000",
                                    "libredwg_example_r14", "libredwg_example_r2007",
                                    "netdxf_sample_mesh_ucs_r2018"};
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        int withFaces = 0;
        for (const QFileInfo& file : corpus.entryInfoList({"*.dxf"}, QDir::Files, QDir::Name))
        {
            if (!m_window->openDrawing(file.filePath()))
                continue;
            DrawingView* view = m_window->currentView();
            QVERIFY(view != nullptr);
            QTest::qWait(20);
            const auto& triangles = view->scene().triangles;
            if (!triangles.empty())
            {
                ++withFaces;
                int inside = 0;
                const QRectF area(QPointF(0, 0), QSizeF(view->size()));
                for (const DrawingScene::FaceVertex& corner : triangles)
                {
                    const auto& p = corner.position;
                    inside +=
                        area.contains(view->camera().toPixel({p[0], p[1], p[2]}, view->size()));
                }
                const bool known = partly.contains(file.completeBaseName());
                const int wanted = known ? 1 : int(triangles.size() + 1) / 2;
                QVERIFY2(inside >= wanted, qPrintable(QStringLiteral("%1: %2 of %3 corners in view")
                                                          .arg(file.fileName())
                                                          .arg(inside)
                                                          .arg(triangles.size())));
            }
            for (AcApDocument* document : acDocManager->documents())
                acDocManager->closeDocument(document);
            QTest::qWait(20);
        }
        QVERIFY(withFaces >= 10);
    }

    void windowCrossingAndShiftClickSelect()
    {
        DrawingView* view = openHouse();
        QVERIFY(view != nullptr);
        view->setStandardView(ViewCamera::Standard::kTop);
        const int all = int(view->scene().entities.size());
        const QRect inside = view->rect().adjusted(5, 5, -5, -5);
        drag(view, inside.topLeft(), inside.bottomRight());
        QCOMPARE(int(view->selection().size()), all);

        // A crossing of a thin strip through the middle touches some, but not all.
        view->setSelection({});
        const int middle = view->height() / 2;
        drag(view, QPoint(view->width() / 2 + 2, middle - 2),
             QPoint(view->width() / 2 - 2, middle + 2));
        const std::size_t crossed = view->selection().size();
        QVERIFY(crossed >= 1);
        // The same strip as a window holds nothing wholly.
        view->setSelection({});
        drag(view, QPoint(view->width() / 2 - 2, middle - 2),
             QPoint(view->width() / 2 + 2, middle + 2));
        QCOMPARE(int(view->selection().size()), 0);

        // Shift with a window removes what it holds.
        drag(view, inside.topLeft(), inside.bottomRight());
        drag(view, inside.topLeft(), inside.bottomRight(), Qt::ShiftModifier);
        QCOMPARE(int(view->selection().size()), 0);
    }

    void selectionAskedByTheHostIsAnsweredWithTheMouse()
    {
        DrawingView* view = openHouse();
        QVERIFY(view != nullptr);
        view->zoomExtents();
        const QRect inside = view->rect().adjusted(5, 5, -5, -5);
        // SELECT asks "Select objects: " until an empty answer; the window and Enter answer it.
        QTimer::singleShot(100, view,
                           [&]
                           {
                               drag(view, inside.topLeft(), inside.bottomRight());
                               QTest::keyClick(view, Qt::Key_Return);
                           });
        m_window->runLine("SELECT");
        QCOMPARE(view->selection().size(), view->scene().entities.size());
        QVERIFY(m_window->commandLine()->text().contains("found"));

        // Escape cancels the prompt: nothing stays selected.
        QTimer::singleShot(100, view, [&] { QTest::keyClick(view, Qt::Key_Escape); });
        m_window->runLine("SELECT");
        QCOMPARE(int(view->selection().size()), 0);
    }

    void picksAddUpUntilTheSelectionEnds_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("Enter ends") << "Enter";
        QTest::newRow("a right click ends") << "right click";
        QTest::newRow("Space on the empty command line ends") << "Space";
    }
    void picksAddUpUntilTheSelectionEnds()
    {
        QFETCH(QString, end);
        DrawingView* view = openHouse();
        QVERIFY(view != nullptr);
        view->setStandardView(ViewCamera::Standard::kTop);
        std::vector<std::pair<int, QPoint>> targets;
        for (int entity = 0; entity < int(view->scene().entities.size()) && targets.size() < 2;
             ++entity)
            if (const std::optional<QPoint> pixel = pixelOn(*view, entity))
                targets.emplace_back(entity, *pixel);
        QCOMPARE(int(targets.size()), 2);
        // A step sees what the window made of the step before: the prompt it then shows.
        QStringList promptsAfterPicks;
        Steps steps{{[&] { QTest::mouseClick(view, Qt::LeftButton, {}, targets[0].second); },
                     [&]
                     {
                         promptsAfterPicks << m_window->commandLine()->prompt();
                         QTest::mouseClick(view, Qt::LeftButton, {}, targets[1].second);
                     },
                     [&]
                     {
                         promptsAfterPicks << m_window->commandLine()->prompt();
                         if (end == "right click")
                             QTest::mouseClick(view, Qt::RightButton, {}, QPoint(5, 5));
                         else if (end == "Space")
                             QTest::keyClick(m_window->commandLine()->input(), Qt::Key_Space);
                         else
                             QTest::keyClick(view, Qt::Key_Return);
                     }}};
        steps.start(view);
        m_window->runLine("SELECT");
        QTRY_VERIFY(steps.finished());
        // Each click added its entity and the prompt stayed until the selection was ended.
        QCOMPARE(promptsAfterPicks, QStringList({"Select objects:", "Select objects:"}));
        QCOMPARE(view->selection(), (std::vector<int>{targets[0].first, targets[1].first}));
        const QString text = m_window->commandLine()->text();
        QCOMPARE(int(text.count("1 found")), 2);
        QVERIFY2(!text.contains("duplicate"), qPrintable(text));
    }

    void aDragDuringAnExportsSelectionDoesNotStartTheExport()
    {
        DrawingView* view = openHouse();
        QVERIFY(view != nullptr);
        view->zoomExtents();
        askFileNamesOnTheCommandLine();
        const QString target = outputPath("dragged.wrl");
        QFile::remove(target);
        const QRect inside = view->rect().adjusted(5, 5, -5, -5);
        bool exportedBeforeTheEnd = true;
        QString promptAfterDrag;
        Steps steps{{[&] { drag(view, inside.topLeft(), inside.bottomRight()); },
                     [&]
                     {
                         promptAfterDrag = m_window->commandLine()->prompt();
                         exportedBeforeTheEnd = QFile::exists(target);
                         QTest::keyClick(view, Qt::Key_Space);
                     }}};
        steps.start(view);
        m_window->runLine("lumora\n" + target);
        QTRY_VERIFY(steps.finished());
        QCOMPARE(promptAfterDrag, QString("Select objects:"));
        QVERIFY(!exportedBeforeTheEnd);
        QVERIFY(QFile::exists(target));
        const QString text = m_window->commandLine()->text();
        // The window's entities, each sent once: one answer per handle.
        QCOMPARE(int(text.count("1 found")), int(view->scene().entities.size()));
        QVERIFY2(!text.contains("duplicate"), qPrintable(text));
    }

    // A drawing saved with a layout current shows paper space; SETVAR TILEMODE on the command
    // line switches the drawing view to the other space (regression: the view kept showing the
    // space the drawing was opened in). The frozen and the off layer's faces are not drawn.
    void theDrawingViewFollowsTheCurrentSpace()
    {
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QVERIFY(
            m_window->openDrawing(QStringLiteral(LUMORA_SOURCE_DIR "/tests/export/layout.dxf")));
        const auto shownHandles = [this]
        {
            QStringList handles;
            for (const DrawingScene::Entity& entity : m_window->currentView()->scene().entities)
                handles << QString::fromStdWString(entity.id.handle().text());
            return handles;
        };
        QCOMPARE(shownHandles(), QStringList{"30"});
        m_window->runLine("SETVAR\nTILEMODE\n1");
        QCOMPARE(shownHandles(), QStringList{"4000000000000000"});
        m_window->runLine("SETVAR\nTILEMODE\n0");
        QCOMPARE(shownHandles(), QStringList{"30"});
    }

    void theModuleMenuAppearsOncePerGroup()
    {
        DrawingView* view = openHouse();
        QVERIFY(view != nullptr);
        QVERIFY(m_window->openDrawing(kHouse));
        // Each opened drawing runs the module's menu loader; the menu is there once.
        QCOMPARE(int(m_window->groupMenus().size()), 1);
        QMenu* menu = m_window->groupMenus().begin()->second;
        QCOMPARE(menu->actions().size(), 5);
        QCOMPARE(m_window->tabs()->count(), 2);
    }

    void aClickAnswersTheModulesEntityPrompt()
    {
        DrawingView* view = openHouse();
        QVERIFY(view != nullptr);
        // A pixel on some entity: the middle of the first box the picker finds something at.
        const DrawingPicker picker(view->scene(), view->camera(), view->size());
        QPoint on(-1, -1);
        for (const DrawingScene::Entity& entity : view->scene().entities)
        {
            const QVector3D middle((entity.boxMin[0] + entity.boxMax[0]) / 2,
                                   (entity.boxMin[1] + entity.boxMax[1]) / 2,
                                   (entity.boxMin[2] + entity.boxMax[2]) / 2);
            const QPoint pixel = view->camera().toPixel(middle, view->size()).toPoint();
            if (picker.pickAt(pixel) >= 0)
            {
                on = pixel;
                break;
            }
        }
        QVERIFY(on.x() >= 0);
        bool dialogShown = false;
        m_window->dialogs().onShown = [&](QWidget& window)
        {
            dialogShown = true;
            window.close();
        };
        QTimer::singleShot(100, view, [&] { QTest::mouseClick(view, Qt::LeftButton, {}, on); });
        m_window->runLine("vrmlprops");
        m_window->dialogs().onShown = nullptr;
        // The click named the entity; the material dialog opened on it. The pick was the
        // command's: it is no selection for the next one.
        QVERIFY(dialogShown);
        QVERIFY(view->selection().empty());
    }

    void moduleDialogsAreWindowsModalToTheMainWindow()
    {
        DrawingView* view = openHouse();
        QVERIFY(view != nullptr);
        QWidget* shown = nullptr;
        bool modal = false;
        m_window->dialogs().onShown = [&](QWidget& window)
        {
            shown = &window;
            modal = window.isModal() && window.parentWidget() &&
                    window.parentWidget()->window() == m_window.get();
            window.grab().save(outputPath("about.png"));
            window.close();
        };
        m_window->runLine("vrmlabout");
        m_window->dialogs().onShown = nullptr;
        QVERIFY(shown != nullptr);
        QVERIFY(modal);
    }

    void exportsTheSelectionAndPreviewsIt()
    {
        DrawingView* view = openHouse();
        QVERIFY(view != nullptr);
        view->zoomExtents();
        const QRect inside = view->rect().adjusted(5, 5, -5, -5);
        drag(view, inside.topLeft(), inside.bottomRight());
        QVERIFY(!view->selection().empty());
        QTest::qWait(50);
        QVERIFY(m_window->grab().save(outputPath("selection.png")));

        const QString target = outputPath("house.wrl");
        QFile::remove(target);
        // The export asks for the file on the command line while "filedia" is 0; the entities
        // selected before it are its selection.
        askFileNamesOnTheCommandLine();
        const std::size_t selected = view->selection().size();
        m_window->runLine("lumora\n" + target);
        QVERIFY(QFile::exists(target));
        // Each entity selected with the mouse answered "Select objects: " with its handle.
        QCOMPARE(std::size_t(m_window->commandLine()->text().count("1 found")), selected);
        QVERIFY(QFile::exists(target));
        QVERIFY(m_window->progressMeter().meterCount() >= 1);
        VrmlPreview* preview = m_window->currentPreview();
        QVERIFY(preview != nullptr);
        QVERIFY(preview->scene() != nullptr);
        QVERIFY(preview->scene()->errors().isEmpty());
        QVERIFY(preview->scene()->shapeCount() >= 1);
        QVERIFY(preview->viewpointList()->count() >= 1);
        QCOMPARE(preview->viewpointList()->itemText(0), QString("Default"));
        QTest::qWait(50);
        QVERIFY2(drawnPixels(preview->view()->grabFramebuffer()) > 50, "the preview shows shapes");
        QVERIFY(m_window->grab().save(outputPath("preview.png")));
    }

    void exportsOtherFormatsAndPreviewsX3dClassicOnly()
    {
        QVERIFY(openHouse() != nullptr);
        resbuf off{};
        off.restype = RTSHORT;
        off.resval.rint = 0;
        acedSetVar(L"filedia", &off);
        // X3D classic is shown: the same nodes as the VRML file.
        const QString classic = outputPath("house.x3dv");
        QFile::remove(classic);
        m_window->runLine("lumora\n" + classic + "\nALL\n");
        QVERIFY(QFile::exists(classic));
        QVERIFY(m_window->commandLine()->text().contains("as X3D classic."));
        QString readError;
        const std::unique_ptr<VrmlScene> read = VrmlScene::read(classic, readError);
        QVERIFY2(read != nullptr, qPrintable(readError));
        QVERIFY2(read->errors().isEmpty(), qPrintable(read->errors().join("\n")));
        VrmlPreview* preview = m_window->currentPreview();
        QVERIFY2(preview != nullptr, qPrintable(m_window->commandLine()->text()));
        QVERIFY(preview->scene() != nullptr);
        QCOMPARE(preview->scene()->format(), QString("X3D classic"));
        QVERIFY(preview->scene()->errors().isEmpty());
        QVERIFY(preview->scene()->shapeCount() >= 1);
        // glTF is written and said not to be shown.
        const QString binary = outputPath("house.glb");
        QFile::remove(binary);
        m_window->runLine("lumora\n" + binary + "\nALL\n");
        QVERIFY(QFile::exists(binary));
        QVERIFY(m_window->commandLine()->text().contains("as glTF 2.0 binary."));
        QVERIFY(m_window->commandLine()->text().contains("which the preview does not show"));
        QVERIFY(m_window->messages().isEmpty());
    }

    void unsavedChangesAreAskedAboutOnClose()
    {
        DrawingView* view = openHouse();
        QVERIFY(view != nullptr);
        // A change, as a command makes it: the first entity turns green.
        AcDbEntity* entity = nullptr;
        QCOMPARE(acdbOpenAcDbEntity(entity, view->scene().entities.front().id, AcDb::kForWrite),
                 Acad::eOk);
        entity->setColorIndex(3);
        entity->close();
        QVERIFY(m_window->currentDocument()->isModified());
        // After the next command the view shows the change.
        m_window->runLine("ZOOM E");
        const DrawingScene::Entity& first = view->scene().entities.front();
        const std::uint32_t color = first.faceVertexCount > 0
                                        ? view->scene().triangles[first.firstFace].rgba
                                        : view->scene().segments[first.firstWire].rgba;
        QCOMPARE(color, 0xff00ff00u);

        // Cancel keeps the window open; Discard lets it close and the file stays as it was.
        const QByteArray original = []
        {
            QFile file(kHouse);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        QMessageBox::StandardButton answer = QMessageBox::Cancel;
        int asked = 0;
        auto answerTheQuestion = [&]
        {
            QTimer::singleShot(50, m_window.get(),
                               [&]
                               {
                                   auto* box = qobject_cast<QMessageBox*>(
                                       QApplication::activeModalWidget());
                                   if (box == nullptr)
                                       return;
                                   ++asked;
                                   box->button(answer)->click();
                               });
        };
        answerTheQuestion();
        QVERIFY(!m_window->close());
        QCOMPARE(asked, 1);
        QVERIFY(m_window->isVisible());
        answer = QMessageBox::Discard;
        answerTheQuestion();
        QVERIFY(m_window->close());
        QCOMPARE(asked, 2);
        QFile file(kHouse);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), original);
    }

    void previewListsParseErrors()
    {
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        const QString broken = outputPath("broken.wrl");
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#VRML V2.0 utf8\nShape { geometry Box { size 1 2 } \n");
        file.close();
        // A script runs unattended: the message goes to the command line, not into a box.
        const QString script = outputPath("preview-broken.scr");
        QFile lines(script);
        QVERIFY(lines.open(QIODevice::WriteOnly));
        lines.write(("PREVIEW " + broken + "\n").toUtf8());
        lines.close();
        QVERIFY(m_window->runScript(script));
        VrmlPreview* preview = m_window->currentPreview();
        QVERIFY(preview != nullptr);
        QVERIFY(preview->errorList()->count() >= 1);
        QVERIFY(!m_window->messages().isEmpty());
    }

    void previewAloneInAScriptShowsTheLastExport()
    {
        QVERIFY(openHouse() != nullptr);
        askFileNamesOnTheCommandLine();
        const QString target = outputPath("script-preview.wrl");
        QFile::remove(target);
        // "PREVIEW" alone on its line is the command with Enter at its prompt: the next line is
        // the next command, not the file to preview.
        const QString script = outputPath("preview-last.scr");
        QFile lines(script);
        QVERIFY(lines.open(QIODevice::WriteOnly));
        lines.write(("lumora\n" + target + "\nALL\n\nPREVIEW\nZOOM E\n").toUtf8());
        lines.close();
        QVERIFY(m_window->runScript(script));
        QVERIFY(QFile::exists(target));
        const QString shown = m_window->commandLine()->text();
        QVERIFY2(!shown.contains("VRML file to preview"), qPrintable(shown));
        QVERIFY2(shown.contains("Command: ZOOM"), qPrintable(shown));
        QVERIFY(m_window->currentPreview() != nullptr);
    }

    void previewCommandShowsTheFileOrSaysWhyNot()
    {
        DrawingView* view = openHouse();
        QVERIFY(view != nullptr);
        m_window->setUnattended(true);
        const QString box = outputPath("box.wrl");
        QFile file(box);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#VRML V2.0 utf8\nShape { geometry Box { size 1 2 3 } }\n");
        file.close();
        const QString fifo = outputPath("preview.fifo");
        QFile::remove(fifo);
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

        // The preview comes to the front, the drawing's tab beside it.
        m_window->runLine("PREVIEW " + box);
        QVERIFY(m_window->currentPreview() != nullptr);
        QCOMPARE(m_window->currentPreview()->scene()->shapeCount(), 1);
        QCOMPARE(m_window->tabs()->count(), 2);

        // A file that cannot be read gets a message and no tab (a FIFO is not waited on).
        const struct
        {
            QString path;
            QString reason;
        } unreadable[] = {{outputPath("missing.wrl"), "no such file"},
                          {QStringLiteral(LUMORA_TEST_OUTPUT), "not a regular file"},
                          {fifo, "not a regular file"}};
        for (const auto& [path, reason] : unreadable)
        {
            m_window->runLine("PREVIEW " + path);
            QCOMPARE(m_window->tabs()->count(), 2);
            QVERIFY2(m_window->messages().back().contains(path + ": " + reason),
                     qPrintable(m_window->messages().back()));
        }
        QFile::remove(fifo);
    }

    void unreadableDrawingIsReportedAndTheWindowGoesOn()
    {
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        const QString script = outputPath("open-missing.scr");
        QFile lines(script);
        QVERIFY(lines.open(QIODevice::WriteOnly));
        lines.write("OPEN /nonexistent/nothing.dxf\nOPEN " LUMORA_SOURCE_DIR
                    "/samples/house.dxf\n");
        lines.close();
        QVERIFY(m_window->runScript(script));
        QVERIFY(m_window->commandLine()->text().contains("no such file"));
        QCOMPARE(m_window->tabs()->count(), 1);
    }
};

QTEST_MAIN(WindowTest)
#include "gui_window_tests.moc"
