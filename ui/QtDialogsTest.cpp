// The module's dialogs as real windows (Qt, offscreen): each opened, driven through its widgets,
// checked for the same outcome as on the terminal, and photographed (the pictures of docs/).
#include <filesystem>
#include <fstream>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QTreeView>

#include "host/ui/qt/QtDialogBackend.h"
#include "host/ui/qt/QtFonts.h"
#include "ui/CDlgAbout.h"
#include "ui/CDlgFileOptions.h"
#include "ui/CDlgMaterialProp.h"
#include "ui/CDlgOptions.h"
#include "ui/DialogControlIds.h"
#include "ui/UiDialogTestSupport.h"

// The system's font configuration library keeps a cache of its own for the process's life; it is
// no leak of ours.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer drops a leak when a frame of its stack matches this pattern, so leaks from
    // elsewhere still fail the run.
    return "leak:libfontconfig\n";
}

namespace
{
// The initialiser runs before main, and thus before RUN_ALL_TESTS, which is when googletest needs
// its environments registered. Googletest owns and deletes the object; the constant exists only to
// make the call happen.
const auto* const kPreferences =
    ::testing::AddGlobalTestEnvironment(new PreferencesTestEnvironment);

// Each test stores a callback in m_backend.onShown and then calls DoModal. The callback works the
// window through its widgets and closes it itself, and the checks after DoModal look at the result
// and at what was stored.
class QtDialogs : public DialogTest
{
  protected:
    static void SetUpTestSuite()
    {
        // Qt reads this variable when the QApplication is constructed, so it has to be set first.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps a reference to argc and uses argv for as long as it lives, so these
        // must outlast this function.
        static int argc = 1;
        static char name[] = "ui_qt_tests";
        static char* argv[] = {name, nullptr};
        // Qt allows one application object per process, so an existing one is reused, and this one
        // is left alive after the suite.
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }
    void SetUp() override
    {
        DialogTest::SetUp();
        AfxSetUiBackend(&m_backend);
    }
    void TearDown() override
    {
        // The backend is a member of the fixture, so the pointer to it is withdrawn before the
        // fixture is destroyed.
        AfxSetUiBackend(nullptr);
        DialogTest::TearDown();
    }

    // Saves what `window` shows as NAME.png in the folder for screenshots.
    static void photograph(QWidget& window, const char* name)
    {
        // Pending layout and paint events are handled first, so that the picture shows the effect
        // of the latest clicks and keys.
        QApplication::processEvents();
        const QByteArray folder = qEnvironmentVariableIsSet("LUMORA_SCREENSHOTS")
                                      ? qgetenv("LUMORA_SCREENSHOTS")
                                      : QByteArray(LUMORA_SCREENSHOT_DIR);
        const QString path = QString::fromUtf8(folder) + "/" + name + ".png";
        // save returns false when the folder does not exist, for example; the test then fails with
        // the path but still runs on.
        EXPECT_TRUE(window.grab().save(path)) << path.toStdString();
    }
    template <typename Widget> static Widget* control(QWidget& window, int id)
    {
        // A control's object name is its id in decimal digits. The class must match as well: a
        // widget with the right id but of another type counts as missing.
        Widget* widget = window.findChild<Widget*>(QString::number(id));
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }
    static void chooseTab(QWidget& window, int index)
    {
        QTabBar* tabs = control<QTabBar>(window, OptionsDialogIds::kTabs);
        // A click on the tab, rather than setCurrentIndex, takes the user's way, on which the
        // dialog can refuse the switch.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        QApplication::processEvents();
    }
    static void type(QLineEdit* edit, const QString& text)
    {
        // With everything selected, the first key replaces the old text instead of adding to it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    QtDialogBackend m_backend;
};

TEST_F(QtDialogs, OptionsDialogPagesStoreWhatIsTyped)
{
    prefs().setDefaultOptionsTab(0);
    prefs().setEntityPrefix(L"ACAD");
    m_backend.onShown = [](QWidget& window)
    {
        photograph(window, "options-geometry");
        // The 2D content boxes, clicked as a user clicks them.
        QTest::mouseClick(control<QAbstractButton>(window, GeometryPageIds::kExportLines),
                          Qt::LeftButton);
        QTest::mouseClick(control<QAbstractButton>(window, GeometryPageIds::kExportText),
                          Qt::LeftButton);
        chooseTab(window, 1);
        type(control<QLineEdit>(window, FormatPageIds::kEntityPrefix), "Walls");
        photograph(window, "options-format");
        chooseTab(window, 2);
        photograph(window, "options-advanced");
        QTest::mouseClick(control<QPushButton>(window, IDOK), Qt::LeftButton);
    };
    CDlgOptions dialog(nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_STREQ(prefs().entityPrefix(), L"Walls");
    // OK was pressed on the third page, so index 2 replaces the 0 set at the start.
    EXPECT_EQ(prefs().defaultOptionsTab(), 2);
    EXPECT_TRUE(prefs().exportLines());
    // This box was never clicked, which shows that the two clicks changed only their own settings.
    EXPECT_FALSE(prefs().exportFills());
    EXPECT_TRUE(prefs().exportText());
    // The preferences are one shared object, so the two settings are put back for the tests that
    // follow.
    prefs().setExportLines(false);
    prefs().setExportText(false);
}

TEST_F(QtDialogs, RefusedTabSwitchShowsTheMessageAndStays)
{
    prefs().setDefaultOptionsTab(1);
    int boxes = 0;
    // The callback runs for the options dialog and again for the message box that the refused
    // switch brings up, so it first finds out which window it was given.
    m_backend.onShown = [&boxes](QWidget& window)
    {
        if (auto* box = qobject_cast<QMessageBox*>(&window))
        {
            ++boxes;
            photograph(window, "options-refused");
            box->accept();
            return;
        }
        type(control<QLineEdit>(window, FormatPageIds::kEntityPrefix), "3D");
        chooseTab(window, 0);
        EXPECT_EQ(control<QTabBar>(window, OptionsDialogIds::kTabs)->currentIndex(), 1);
        QTest::mouseClick(control<QPushButton>(window, IDCANCEL), Qt::LeftButton);
    };
    CDlgOptions dialog(nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Exactly one box: the refused switch raises it, and Cancel must not raise another although
    // the bad prefix is still in the field.
    EXPECT_EQ(boxes, 1);
}

TEST_F(QtDialogs, PresetScaleMenuOpensAtItsButton)
{
    prefs().setDefaultOptionsTab(0);
    QPoint buttonCorner, menuAt;
    m_backend.onShown = [&](QWidget& window)
    {
        if (auto* menu = qobject_cast<QMenu*>(&window))
        {
            // The position is read while the menu is still open. The menu must then be closed, so
            // that the callback for the dialog can go on to press Cancel.
            menuAt = menu->pos();
            menu->close();
            return;
        }
        QPushButton* presets = control<QPushButton>(window, 19040);
        // The menu opens beside the button's right edge, level with its top.
        buttonCorner = presets->mapToGlobal(QPoint(presets->width(), 0));
        QTest::mouseClick(presets, Qt::LeftButton);
        QTest::mouseClick(control<QPushButton>(window, IDCANCEL), Qt::LeftButton);
    };
    CDlgOptions dialog(nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // manhattanLength is |dx| + |dy|, so a menu off by (1, 1) passes and one off by (2, 1) fails.
    EXPECT_LE((menuAt - buttonCorner).manhattanLength(), 2)
        << "menu at " << menuAt.x() << "," << menuAt.y() << ", button corner at "
        << buttonCorner.x() << "," << buttonCorner.y();
}

TEST_F(QtDialogs, MaterialSliderAndBoxFollowEachOther)
{
    MaterialData material;
    m_backend.onShown = [](QWidget& window)
    {
        QSlider* shininess = control<QSlider>(window, MaterialDialogIds::kShininessSlider);
        shininess->setValue(29);
        QApplication::processEvents();
        EXPECT_EQ(control<QLineEdit>(window, 19017)->text(), "0.29");
        // In double arithmetic 0.29 * 100 comes out just below 29, and 28 is that value cut to a
        // whole number. The slider may therefore sit one step lower, while the text keeps 0.29,
        // the value the material must receive.
        EXPECT_EQ(shininess->value(), 28);
        type(control<QLineEdit>(window, 19014), "1.5");
        // The entry is capped at 1, and the slider follows to 100, its position for 1.
        EXPECT_EQ(control<QLineEdit>(window, 19014)->text(), "1");
        EXPECT_EQ(control<QSlider>(window, MaterialDialogIds::kAmbientSlider)->value(), 100);
        photograph(window, "material");
        QTest::mouseClick(control<QPushButton>(window, IDOK), Qt::LeftButton);
    };
    CDlgMaterialProp dialog(nullptr);
    dialog.setMaterial(material);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    dialog.getMaterial(material);
    EXPECT_DOUBLE_EQ(material.shininess(), 0.29);
    EXPECT_DOUBLE_EQ(material.ambientIntensity(), 1);
}

TEST_F(QtDialogs, AboutBoxShowsTheLinkAsALink)
{
    m_backend.onShown = [](QWidget& window)
    {
        QLabel* link = control<QLabel>(window, AboutDialogIds::kLink);
        EXPECT_TRUE(link->font().underline());
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 238));
        EXPECT_EQ(link->toolTip(), "https://lumora.example.org/");
        EXPECT_TRUE(control<QLabel>(window, AboutDialogIds::kTitle)->font().bold());
        // Taken before the pointer moves, so the picture shows the link in its ordinary colour.
        photograph(window, "about");
        // The pointer over the link: the highlight colour and the hand.
        QTest::mouseMove(link, link->rect().center());
        QApplication::processEvents();
        EXPECT_EQ(link->palette().color(QPalette::WindowText),
                  qtColor(GetSysColor(COLOR_HIGHLIGHT)));
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(control<QPushButton>(window, IDOK), Qt::LeftButton);
    };
    CDlgAbout dialog(nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(QtDialogs, FileDialogKeepsItsOptionsButtonUnderCancel)
{
    m_backend.onShown = [](QWidget& window)
    {
        auto* files = qobject_cast<QFileDialog*>(&window);
        // A failed ASSERT leaves only this callback, not the test around it.
        ASSERT_NE(files, nullptr);
        QPushButton* cancel = nullptr;
        // The first Cancel button found is kept; button() gives null for a box without one, and
        // the search goes on.
        for (QDialogButtonBox* box : files->findChildren<QDialogButtonBox*>())
            cancel = cancel ? cancel : box->button(QDialogButtonBox::Cancel);
        ASSERT_NE(cancel, nullptr);
        // The opening size, then a larger and a smaller one: the button must follow Cancel through
        // every layout.
        for (QSize size : {files->size(), QSize(900, 640), QSize(700, 480)})
        {
            files->resize(size);
            QApplication::processEvents();
            QPushButton* options = control<QPushButton>(window, FileOptionsIds::kOptionsButton);
            // Both positions are mapped to the dialog, since the buttons may have different
            // parents.
            const QPoint at = options->mapTo(files, QPoint(0, 0));
            const QPoint cancelAt = cancel->mapTo(files, QPoint(0, 0));
            EXPECT_EQ(at.x(), cancelAt.x());
            EXPECT_EQ(at.y(), cancelAt.y() + 30);
            EXPECT_TRUE(options->isVisible());
        }
        // Every column shows its texts whole: the heading and each file's size, type and date.
        auto* list = files->findChild<QTreeView*>("treeView");
        ASSERT_NE(list, nullptr);
        const QAbstractItemModel& model = *list->model();
        // Qt's file model fills in the background, so the rows are awaited for up to 100 * 20 ms,
        // about two seconds. Two is the number of .wrl files the test creates.
        for (int wait = 0; wait < 100 && model.rowCount(list->rootIndex()) < 2; ++wait)
            QTest::qWait(20);
        ASSERT_GE(model.rowCount(list->rootIndex()), 2);
        QApplication::processEvents();
        const QHeaderView& header = *list->header();
        for (int column = 0; column < header.count(); ++column)
        {
            EXPECT_GE(header.sectionSize(column), header.sectionSizeHint(column)) << column;
            // Column 0, the file names, is left out here; only its heading is checked.
            for (int row = 0; column > 0 && row < model.rowCount(list->rootIndex()); ++row)
            {
                const QString text = model.index(row, column, list->rootIndex()).data().toString();
                EXPECT_GT(header.sectionSize(column), list->fontMetrics().horizontalAdvance(text))
                    << column << " " << text.toStdString();
            }
        }
        photograph(window, "export-file-dialog");
        files->reject();
    };
    CDlgFileOptions dialog(FALSE, L"wrl", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           L"VRML files (*.wrl)|*.wrl|All files (*.*)|*.*||", nullptr, 0);
    // A folder of a user's drawings, for the picture.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "lumora-drawings";
    // An existing folder is no error and the files are overwritten, so repeated runs start alike.
    // They must exist before DoModal lists them.
    std::filesystem::create_directories(folder);
    for (const char* file : {"plan.dxf", "plan.wrl", "section.dxf", "stairs.dxf", "stairs.wrl"})
        std::ofstream(folder / file) << "0\nEOF\n";
    dialog.m_ofn.lpstrInitialDir = folder.wstring();
    dialog.m_ofn.lpstrFile = (folder / "plan.wrl").wstring();
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}
} // namespace
