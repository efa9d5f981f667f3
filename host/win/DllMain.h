#pragma once
#include "host/win/WinTypes.h"

// The load-time step of a library: the system calls the library's exported `DllMain` (C linkage)
// when it maps the library into the process and before it unmaps it. A FALSE result at attach
// refuses the load.
inline constexpr DWORD DLL_PROCESS_DETACH = 0;
inline constexpr DWORD DLL_PROCESS_ATTACH = 1;
inline constexpr DWORD DLL_THREAD_ATTACH = 2;
inline constexpr DWORD DLL_THREAD_DETACH = 3;

using DllMainFunction = BOOL (*)(HINSTANCE instance, DWORD reason, void* reserved);
