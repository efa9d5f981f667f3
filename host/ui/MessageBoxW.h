#pragma once
#include <functional>

#include "host/ui/WinUser.h"

// Message boxes owned by the host's windows. They go to the current user-interface backend (a
// terminal form prints "[caption] text" and takes the answer from the host's command line; a
// window toolkit shows a real box). A null caption is "Error", as on the host's platform.
int MessageBoxW(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);
// The host's main window (this host has none of its own: null).
HWND adsw_acadMainWnd();

// Host-internal: who answers the boxes instead of the backend (a program that reports failures
// its own way); null gives them back to the backend.
using MessageBoxHandler =
    std::function<int(const wchar_t* text, const wchar_t* caption, UINT type)>;
void setMessageBoxHandler(MessageBoxHandler handler);
