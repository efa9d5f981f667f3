#pragma once
#include "host/win/WinTypes.h"

// The handles of host/win/File.h over this platform's file descriptors. For host/win only.

// A handle that owns `descriptor` from now on (CloseHandle closes it); INVALID_HANDLE_VALUE for
// a negative descriptor.
HANDLE adoptFileDescriptor(int descriptor);

// The descriptor behind an open handle; -1 for a handle that is not open.
int fileDescriptorOf(HANDLE handle);
