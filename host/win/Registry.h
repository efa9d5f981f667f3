#pragma once
#include "host/win/WinTypes.h"

// The current user's registry hive, kept in a text file in the format of registry export files
// ("Windows Registry Editor Version 5.00"). The file is $LUMORA_REGISTRY when set, else
// $XDG_CONFIG_HOME/lumora/registry.reg, else ~/.config/lumora/registry.reg.
//
// Only HKEY_CURRENT_USER is backed. Text data is UTF-16LE as on Windows: REG_SZ data holds its
// terminator and sizes count bytes of UTF-16 units. Writes made through a key reach the file when
// the key is closed (or flushed): the file is re-read under a lock, only the values written are
// replaced, and the result is written beside it and renamed into place.

struct HKEY__;
using HKEY = HKEY__*;
using REGSAM = DWORD;

extern const HKEY HKEY_CURRENT_USER;

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;
inline constexpr DWORD REG_QWORD = 11;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Key paths: parts separated by '\', compared without case like value names; a null or empty
// `subKey` opens `parent` itself. ERROR_INVALID_HANDLE for a parent that is not an open key,
// ERROR_INVALID_PARAMETER for a path with an empty part, a part over 255 characters, or a control
// character.

// Opens an existing key. ERROR_FILE_NOT_FOUND when it does not exist; ERROR_ACCESS_DENIED when
// `access` asks to write (KEY_SET_VALUE, KEY_CREATE_SUB_KEY) and the hive's file cannot be written.
LONG RegOpenKeyExW(HKEY parent, const wchar_t* subKey, DWORD options, REGSAM access, HKEY* result);

// Opens a key, creating it and any missing parents; a new key is saved to the file at once.
// ERROR_ACCESS_DENIED (ERROR_DISK_FULL, ERROR_CANTWRITE) when the hive's file cannot be written.
// `disposition` (may be null) tells whether the key was new.
LONG RegCreateKeyExW(HKEY parent, const wchar_t* subKey, DWORD reserved, wchar_t* keyClass,
                     DWORD options, REGSAM access, void* security, HKEY* result,
                     DWORD* disposition);

// Reads a value (null or empty name: the default value). With null `data`, reports the type and
// size only. When `data` is too small, ERROR_MORE_DATA and the needed size in `*dataSize`.
// ERROR_FILE_NOT_FOUND for a missing value, ERROR_ACCESS_DENIED when the key was opened without
// KEY_QUERY_VALUE. The data is the key's as it was when opened, with the writes made through it.
LONG RegQueryValueExW(HKEY key, const wchar_t* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* dataSize);

// Stores a value in the key, its bytes taken as they are; it reaches the file when the key is
// flushed or closed. ERROR_ACCESS_DENIED without KEY_SET_VALUE; ERROR_INVALID_PARAMETER for null
// data with a size, data over 1 MiB, or a name with a control character.
LONG RegSetValueExW(HKEY key, const wchar_t* valueName, DWORD reserved, DWORD type,
                    const BYTE* data, DWORD dataSize);

// Writes the key's pending values to the file; other keys and values in the file, including those
// other processes saved meanwhile, are kept. ERROR_ACCESS_DENIED, ERROR_DISK_FULL or
// ERROR_CANTWRITE when the file could not be saved; the values stay pending.
LONG RegFlushKey(HKEY key);

// Flushes and releases the key; the result is the flush's, the key is released in any case.
LONG RegCloseKey(HKEY key);
