#pragma once
#include <string>
#include <vector>

#include "host/win/WinTypes.h"

struct HWND__;
using HWND = HWND__*;

// Opening addresses with the user's programs: help pages and, later, hyperlinks of drawings.
//
// Only addresses of the schemes http, https, ftp, mailto and file are opened (a path of an
// existing file becomes a file address); anything else is refused. The program is started with an
// argument vector, never through a shell, and is not waited for. It is, in this order:
//   1. $LUMORA_LINK_OPENER, when set: that program with the address as its one argument (tests
//      replace the opener with it);
//   2. the XDG default handler of the scheme (xdg-mime query default x-scheme-handler/SCHEME, the
//      Exec line of its desktop file with %u/%U/%f/%F replaced by the address);
//   3. each command of $BROWSER (separated by ":"; "%s" stands for the address, else it is
//      appended);
//   4. xdg-open ADDRESS.
// The first that starts wins.

// As the platform's ShellExecuteW with the verb "open" (or null) and no parameters: a value above
// 32 when the address was handed to a program; otherwise SE_ERR_ACCESSDENIED for a refused
// address or verb, ERROR_FILE_NOT_FOUND for a file that does not exist, SE_ERR_NOASSOC when no
// program could be started.
HINSTANCE ShellExecuteW(HWND owner, const wchar_t* verb, const wchar_t* file,
                        const wchar_t* parameters, const wchar_t* directory, int show);

inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr LONG SE_ERR_ACCESSDENIED = 5;
inline constexpr LONG SE_ERR_NOASSOC = 31;

// Host-internal: the address that would be opened for `file` (a file path becomes "file://..."),
// empty when it is refused; `error` gets the code above.
std::string openableAddress(const std::wstring& file, LONG& error);
