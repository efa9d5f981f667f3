/*
 * Holds the process-wide state behind the dialogs: the current backend, the system colours and a
 * count of beeps. The backend is looked up on each call, so a change by AfxSetUiBackend shows at
 * the next AfxGetUiBackend.
 */
#include "host/ui/UiBackend.h"

#include <cstdio>
#include <map>

#include <unistd.h>

#include "host/ed/AcEdConsole.h"
#include "host/ui/TerminalDialogBackend.h"

namespace
{
UiBackend* g_backend = nullptr;

std::map<int, COLORREF>& sysColors()
{
    // The classic Windows defaults.
    static std::map<int, COLORREF> colors = {
        {COLOR_WINDOW, RGB(255, 255, 255)},
        {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
        {COLOR_HIGHLIGHT, RGB(0, 120, 215)},
        {COLOR_BTNFACE, RGB(240, 240, 240)},
    };
    return colors;
}
} // namespace

UiBackend& AfxGetUiBackend()
{
    static TerminalDialogBackend terminal;
    return g_backend ? *g_backend : terminal;
}

void AfxSetUiBackend(UiBackend* backend)
{
    g_backend = backend;
}

COLORREF GetSysColor(int index)
{
    const auto& colors = sysColors();
    const auto found = colors.find(index);
    // An index missing from the table gives 0, which is black, until setSysColor adds it.
    return found == colors.end() ? 0 : found->second;
}

void setSysColor(int index, COLORREF color)
{
    sysColors()[index] = color;
}

namespace
{
int g_beeps = 0;
}

BOOL MessageBeep(UINT)
{
    // Counted before the terminal check, so messageBeepCount also includes beeps that made no
    // sound.
    ++g_beeps;
    // The terminal's bell, where the command line writes; nothing into files or pipes.
    std::FILE* stream = AcEdConsole::instance().stream();
    if (isatty(fileno(stream)))
    {
        std::fputc('\a', stream);
        std::fflush(stream);
    }
    return TRUE;
}

int messageBeepCount()
{
    return g_beeps;
}

#include "host/ui/CView.h"

CWnd* acedGetAcadFrame()
{
    return nullptr;
}
