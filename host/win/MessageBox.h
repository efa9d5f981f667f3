#pragma once
#include <functional>

#include "host/win/WinTypes.h"

// Message boxes. This host has no windows: a box is printed on standard error as "[caption] text"
// and answered at once with its default button, unless it offers a choice (OK/Cancel, Yes/No,
// Yes/No/Cancel, Retry/Cancel): then the host's command line asks for the answer, so that a
// person at the terminal or a script chooses; an empty answer, a cancel or the end of the input
// take the default button. Owners are accepted and not used.
struct HWND__;
using HWND = HWND__*;

inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_YESNOCANCEL = 0x3;
inline constexpr UINT MB_YESNO = 0x4;
inline constexpr UINT MB_RETRYCANCEL = 0x5;
inline constexpr UINT MB_ICONERROR = 0x10;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONWARNING = 0x30;
inline constexpr UINT MB_ICONINFORMATION = 0x40;
inline constexpr UINT MB_DEFBUTTON2 = 0x100;
inline constexpr UINT MB_DEFBUTTON3 = 0x200;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDRETRY = 4;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// The button chosen (IDOK, IDYES, ...).
int MessageBoxW(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);

// Host-internal: who shows the boxes instead (a window, a program that reports failures its own
// way); null puts the terminal back.
using MessageBoxHandler =
    std::function<int(const wchar_t* text, const wchar_t* caption, UINT type)>;
void setMessageBoxHandler(MessageBoxHandler handler);
// A box captioned with the program's name, "Lumora".
int AfxMessageBox(const wchar_t* text, UINT type = MB_OK);
// The host's main window (none here: null).
HWND adsw_acadMainWnd();
