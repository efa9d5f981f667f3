#include "host/ui/UiBackend.h"

#include <cstdio>
#include <map>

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
    return found == colors.end() ? 0 : found->second;
}

void setSysColor(int index, COLORREF color)
{
    sysColors()[index] = color;
}

BOOL MessageBeep(UINT)
{
    // The terminal's bell, on the same stream as the dialogs' forms.
    std::fputc('\a', stdout);
    std::fflush(stdout);
    return TRUE;
}
