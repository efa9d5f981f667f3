#pragma once
#include "host/win/WinTypes.h"

// The system error behind the C run-time's last failing call, for libraries that do their file
// work through the C run-time rather than through the system's handles (zlib's gzip functions,
// whose documented interface reports such failures through errno). The code is one of the system
// error codes GetLastError reports, from the same table (host/win/File.h): ENOSPC gives
// ERROR_DISK_FULL, EFBIG ERROR_FILE_TOO_LARGE, a missing file ERROR_FILE_NOT_FOUND, and an I/O
// error counts as a write fault.

// Writes the code into `*value` (0 when the run-time has recorded no failure since the last
// _set_doserrno) and returns 0; returns EINVAL for a null `value`.
int _get_doserrno(unsigned long* value);
// Starts afresh: the run-time's record (errno) is cleared, and `value` is what _get_doserrno
// reports until the next failing call. Returns 0.
int _set_doserrno(unsigned long value);
