// The entry point of the desktop window, called by `lumora gui` once it has loaded this library.
#include <QApplication>
#include <QImage>
#include <QSurfaceFormat>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "gui/GuiHost.h"
#include "gui/GuiOptions.h"
#include "gui/MainWindow.h"

namespace
{
constexpr const char* kNoDisplay =
    "lumora gui: no display (%s); run it on a desktop, or without one under xvfb-run\n";

QtMessageHandler g_qtMessages = nullptr;
QString g_platformReason;

// While the application starts: Qt ends the program with abort() when its platform plugin cannot
// reach the display, after logging why. The reason is said in the message of a missing display,
// with status 1.
void platformStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const bool platform = context.category && QByteArray(context.category).startsWith("qt.qpa");
    if (platform && g_platformReason.isEmpty())
        g_platformReason = text;
    if (type == QtFatalMsg)
    {
        std::fprintf(stderr, kNoDisplay,
                     qPrintable(g_platformReason.isEmpty() ? text : g_platformReason));
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (!platform && g_qtMessages)
        g_qtMessages(type, context, text);
}
} // namespace

extern "C" __attribute__((visibility("default"))) int lumoraGuiMain(int argc, char** argv,
                                                                    const wchar_t* modulePath)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QString error;
    const std::optional<GuiOptions> options = GuiOptions::parse(arguments, error);
    if (!options)
    {
        std::fprintf(stderr, "lumora gui: %s\n%s", qPrintable(error), kGuiUsage);
        return 2;
    }
    if (options->help)
    {
        std::fputs(kGuiUsage, stdout);
        return 0;
    }

    // Without a display Qt would abort; say what is missing instead.
    const auto set = [](const char* name)
    {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("QT_QPA_PLATFORM"))
    {
        std::fprintf(stderr, kNoDisplay, "DISPLAY is not set");
        return 1;
    }

    QSurfaceFormat format;
    format.setDepthBufferSize(24);
    format.setSamples(4);
    QSurfaceFormat::setDefaultFormat(format);
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    g_qtMessages = qInstallMessageHandler(platformStartMessage);
    QApplication application(argc, argv);
    qInstallMessageHandler(g_qtMessages);
    QApplication::setOrganizationName("Lumora");
    QApplication::setApplicationName("Lumora");

    GuiHost host(QString::fromWCharArray(modulePath ? modulePath : L""));
    MainWindow window;
    window.setUnattended(!options->script.isEmpty() || !options->screenshot.isEmpty());
    window.show();
    for (const QString& drawing : options->drawings)
        window.openDrawing(drawing);
    int status = 0;
    if (!options->script.isEmpty() || !options->screenshot.isEmpty())
        QTimer::singleShot(0, &window,
                           [&]
                           {
                               if (!options->script.isEmpty() && !window.runScript(options->script))
                                   status = 1;
                               if (options->screenshot.isEmpty())
                                   return;
                               QApplication::processEvents();
                               if (!window.grab().save(options->screenshot))
                               {
                                   std::fprintf(stderr, "lumora gui: %s: cannot be written\n",
                                                qPrintable(options->screenshot));
                                   status = 1;
                               }
                               window.close();
                           });
    const int result = application.exec();
    return status != 0 ? status : result;
}
