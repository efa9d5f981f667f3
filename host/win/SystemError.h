#pragma once
#include <string>

#include "host/win/WinTypes.h"

// The system error code (the numbers GetLastError reports) for an errno value of this
// platform's calls: the one table behind GetLastError (host/win/File.h) and _get_doserrno
// (host/win/RuntimeError.h). For host/win only; module code reads the codes through those calls.
//
// `path` (may be empty) is the file the failed call was about: a missing file whose folder is
// missing too gives ERROR_PATH_NOT_FOUND, else ENOENT gives ERROR_FILE_NOT_FOUND. EIO is
// ERROR_WRITE_FAULT when `writing`, else ERROR_READ_FAULT. A value without a closer match gives
// ERROR_GEN_FAILURE.
DWORD systemErrorFromErrno(int error, const std::string& path = {}, bool writing = false);
