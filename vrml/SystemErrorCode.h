#pragma once
#include "host/win/WinTypes.h"

// The host's system error code (the numbers GetLastError reports) for a C library errno value,
// so that failures of this platform's file calls are recorded as the host records them.
// 0 gives ERROR_SUCCESS; a value without a closer match gives ERROR_GEN_FAILURE (31).
DWORD errorCodeFromErrno(int posixError);
