#pragma once
#include <string>
#include <vector>

#include "host/win/WinTypes.h"

// The program this platform has registered for web pages, and starting a program without a shell:
// what a hyperlink falls back to when the address cannot be opened the usual way.

// The Exec line of the desktop entry that the user's (or the system's) mimeapps.list makes the
// default for "x-scheme-handler/http", else for "text/html", searched in the XDG folders. False
// with `error` set when there is none: ERROR_FILE_NOT_FOUND for no registration,
// ERROR_PATH_NOT_FOUND for a registered entry that no folder holds or that has no Exec line.
bool readDefaultWebHandlerExec(std::string& exec, LONG& error);

// Starts the program `arguments[0]` (found in PATH unless it has a "/") with the rest as its
// arguments, directly, and does not wait for it. Returns a value above 32 when it started;
// otherwise ERROR_FILE_NOT_FOUND (2) for a program that does not exist, ERROR_ACCESS_DENIED (5)
// for one that may not be run, ERROR_NOT_ENOUGH_MEMORY (8), 11 for a file that is no program,
// 31 for anything else (also no arguments).
int startProgram(const std::vector<std::string>& arguments);
