// The window's host when the module cannot start: a module folder without its sibling library
// Facetor.so. In a process of its own, so that the other tests have the module loaded.
#include <QtTest>
#include <cstdio>
#include <filesystem>

#include "gui/CommandLine.h"
#include "gui/GuiHost.h"
#include "gui/MainWindow.h"
#include "host/ed/AcEdConsole.h"

namespace fs = std::filesystem;

class ModuleLoadTest : public QObject
{
    Q_OBJECT

  private slots:
    void withoutFacetorTheFailureIsSaidOnceInTheWindow()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const fs::path modules = fs::path(LUMORA_MODULE_PATH).parent_path();
        const fs::path copy = folder.path().toStdString();
        for (const char* file : {"LumoraUi.so", "LumoraUiRes.so"})
            fs::copy(modules / file, copy / file);
        // What the host prints before the window shows its command line.
        char* early = nullptr;
        std::size_t earlySize = 0;
        std::FILE* earlyStream = open_memstream(&early, &earlySize);
        QVERIFY(earlyStream != nullptr);
        std::FILE* previous = AcEdConsole::instance().setStream(earlyStream, false);
        QString error;
        {
            GuiHost host(QString::fromStdString((copy / "LumoraUi.so").string()));
            AcEdConsole::instance().setStream(previous, false);
            std::fclose(earlyStream);
            QVERIFY(!host.moduleLoaded());
            MainWindow window;
            error = window.commandLine()->text();
        }
        const QString printedEarly = QString::fromUtf8(early, qsizetype(earlySize));
        std::free(early);
        QVERIFY2(printedEarly.isEmpty(), qPrintable(printedEarly));
        // The window says that the module is not loaded and why, once.
        QCOMPARE(int(error.count("The module is not loaded")), 1);
        QCOMPARE(int(error.count("Facetor.so\": no such file")), 1);
    }
};

QTEST_MAIN(ModuleLoadTest)
#include "gui_module_tests.moc"
