#pragma once
#include <cstdint>

#include "host/win/WinTypes.h"

// The number of the calling process, the same for all its threads and different from that of
// every other process running at the same time.
DWORD GetCurrentProcessId();

using ULONG_PTR = std::uintptr_t;

// The lowest and the highest address of the calling thread's stack (the stack grows towards
// `low`). For the main thread the bounds follow the process's stack size limit. Both 0 when the
// system does not tell.
void GetCurrentThreadStackLimits(ULONG_PTR* low, ULONG_PTR* high);
