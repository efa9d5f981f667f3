#pragma once
#include "host/win/WinTypes.h"

// The number of the calling process, the same for all its threads and different from that of
// every other process running at the same time.
DWORD GetCurrentProcessId();
