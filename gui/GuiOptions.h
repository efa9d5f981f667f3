#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// The arguments of `lumora gui`: drawings to open, a script to run, a picture to save.
struct GuiOptions
{
    QStringList drawings;
    QString script;     // --script FILE.scr: run once the window shows
    QString screenshot; // --screenshot FILE.png: save the window after the script, then quit
    bool help = false;

    // Null, with the reason in `error`, for arguments that make no sense.
    static std::optional<GuiOptions> parse(const QStringList& arguments, QString& error);
};

inline constexpr const char* kGuiUsage =
    "usage: lumora gui [--script FILE.scr] [--screenshot FILE.png] [DRAWING.dxf...]\n"
    "\n"
    "Opens the drawings in the desktop window: the drawing view, the command line and the\n"
    "preview of exported VRML files.\n"
    "\n"
    "Options:\n"
    "  --script FILE.scr      run the script's lines on the command line once the window shows\n"
    "  --screenshot FILE.png  save a picture of the window when the script has ended, then quit\n"
    "  -h, --help             show this help and exit\n";
