#pragma once
#include <string>

#include "host/win/WinTypes.h"

// The loaded module files of this process, as the module's version reader and the compressor's
// library search need them, asked of the system's module interface (host/win/DynamicLibrary.h).
// A module instance is the address at which the module was loaded, as on the host's platform.

// The instance of the loaded module (program or shared library) that contains `address`, or null
// when no module contains it.
HINSTANCE moduleInstanceOf(const void* address);

// The full path of the file `module` was loaded from; empty for null or an address that is no
// loaded module. Paths are not cut to any length.
std::wstring moduleFileName(HINSTANCE module);
