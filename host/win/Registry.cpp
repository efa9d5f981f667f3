#include "host/win/Registry.h"

// Placeholder until the file-backed hive lands: nothing exists, nothing can be created.
const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(0x80000001);

LONG RegOpenKeyExW(HKEY, const wchar_t*, DWORD, REGSAM, HKEY*) { return ERROR_FILE_NOT_FOUND; }
LONG RegCreateKeyExW(HKEY, const wchar_t*, DWORD, wchar_t*, DWORD, REGSAM, void*, HKEY*, DWORD*)
{
    return ERROR_ACCESS_DENIED;
}
LONG RegQueryValueExW(HKEY, const wchar_t*, DWORD*, DWORD*, BYTE*, DWORD*) { return ERROR_INVALID_HANDLE; }
LONG RegSetValueExW(HKEY, const wchar_t*, DWORD, DWORD, const BYTE*, DWORD) { return ERROR_INVALID_HANDLE; }
LONG RegFlushKey(HKEY) { return ERROR_INVALID_HANDLE; }
LONG RegCloseKey(HKEY) { return ERROR_INVALID_HANDLE; }
