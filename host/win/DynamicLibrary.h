#pragma once
#include "host/win/WinTypes.h"

// Loading libraries at run time, and finding the file of a loaded module, through the system's
// module interface. A module handle is the address at which the module (library or program) was
// loaded, as HINSTANCE is everywhere (host/win/WinTypes.h). File names are wide text, converted
// to UTF-8 for this platform; a name with a "/" is loaded from that path only, a bare name from
// where the system keeps its libraries. Failures are reported by the result alone (a null handle
// or address, FALSE, 0); the codes a caller records for them are below.
// The address of an exported function; cast to the function's own type before calling it. (It
// takes and returns nothing here, the type the compiler lets be cast to any function type.)
using FARPROC = void (*)();

// The library file is missing or is no loadable library.
inline constexpr LONG ERROR_MOD_NOT_FOUND = 126;
// The library lacks the named function.
inline constexpr LONG ERROR_PROC_NOT_FOUND = 127;

inline constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT = 0x2;
inline constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS = 0x4;

// Loads a library with all its symbols resolved now and kept to itself (they do not serve other
// libraries). Loading a library that is loaded already returns it again and counts one more use.
// Null for a null or empty name and when the library cannot be loaded.
HMODULE LoadLibraryW(const wchar_t* fileName);
// The exported function or variable `procName` of `module`; null when there is none.
FARPROC GetProcAddress(HMODULE module, const char* procName);
// Counts one use of `module` less; the library is unloaded after its last use.
BOOL FreeLibrary(HMODULE module);

// Only with GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS: `*module` becomes the loaded module (library
// or program) holding the code or data at the address `moduleName` points to. Without
// GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT this counts a use, released with FreeLibrary.
// FALSE, with `*module` null, when no module holds the address.
BOOL GetModuleHandleExW(DWORD flags, const wchar_t* moduleName, HMODULE* module);
// Writes the full path of the module's file (null: the program's) into `fileName` and returns
// its length. When it does not fit `size` characters it is cut to size - 1 characters and `size`
// is returned. 0 when the module is unknown or `size` is 0.
DWORD GetModuleFileNameW(HMODULE module, wchar_t* fileName, DWORD size);
