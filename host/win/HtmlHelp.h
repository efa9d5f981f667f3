#pragma once
#include "host/win/WinTypes.h"

struct HWND__;
using HWND = HWND__*;

// The host's help viewer. Help here is HTML: a help file is the page a help book opens at (its
// default topic), shown by the user's browser through ShellExecuteW.
inline constexpr UINT HH_DISPLAY_TOPIC = 0x0000;

using HtmlHelpFunction = HWND (*)(HWND caller, const wchar_t* file, UINT command,
                                  unsigned long data);

// Shows `file` at its default topic (HH_DISPLAY_TOPIC; `data` is not used), or at a section of
// it named as "PAGE::#SECTION" (the id of an element of the page). A non-null window
// value when the page was handed to a browser; null, with nothing shown or printed, for a missing
// file, another command or no browser.
extern "C" HWND HtmlHelpW(HWND caller, const wchar_t* file, UINT command, unsigned long data);
