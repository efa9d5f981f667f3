#pragma once
#include "host/win/WinTypes.h"

// Version information of a module file. A module carries it as a marker text in its read-only
// data, defined once with LUMORA_VERSION_RESOURCE:
//
//   LUMORA_VERSION_RESOURCE(lumoraVersionResource,
//       "ProductVersion=5.0.0.0;FileVersion=5.0.0.60831;CompanyName=Morvel;")
//
// i.e. "LUMORA_VERSIONINFO:" followed by "Key=Value;" entries (UTF-8, up to 4096 bytes, ended by
// the array's terminating zero). ProductVersion and FileVersion are one to four decimal parts of at
// most 65535 ("5.0" is 5.0.0.0) and fill the fixed part; every entry, these two included, is also a
// string of the string table. A marker without a valid ProductVersion or FileVersion is not version
// information (and the reader looks further).

#define LUMORA_VERSION_MARKER "LUMORA_VERSIONINFO:"
// Defines the global array `name` holding the marker and `entries`, kept in the binary although
// nothing refers to it.
#define LUMORA_VERSION_RESOURCE(name, entries)                                                     \
    extern "C" [[gnu::used]] const char name[] = LUMORA_VERSION_MARKER entries

// The fixed part of version information. Versions are two 32-bit halves of four 16-bit parts, the
// most significant first: 5.0.0.60831 is MS 0x00050000, LS 0x0000ED9F.
struct VS_FIXEDFILEINFO
{
    DWORD dwSignature;
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};

inline constexpr DWORD VS_FFI_SIGNATURE = 0xFEEF04BD;

// Bytes GetFileVersionInfoW needs for the file's version information; 0 when the file has none
// (ERROR_RESOURCE_TYPE_NOT_FOUND) or cannot be read (its file error). `*handle` (may be null) is
// set to 0.
DWORD GetFileVersionInfoSizeW(const wchar_t* fileName, DWORD* handle);
// Fills `data` (`length` bytes, at least the size above) with the version information; FALSE with
// ERROR_INSUFFICIENT_BUFFER when it does not fit, or as GetFileVersionInfoSizeW fails.
BOOL GetFileVersionInfoW(const wchar_t* fileName, DWORD handle, DWORD length, void* data);
// Looks up a part of a block from GetFileVersionInfoW: "\" gives the VS_FIXEDFILEINFO,
// "\StringFileInfo\<language block>\<key>" a string (`*length` in characters with the terminating
// zero; every language block name answers, as the stand-in keeps one string table),
// "\VarFileInfo\Translation" one DWORD (0x04B00409: US English, Unicode). The pointer points into
// the block. FALSE when the part does not exist.
BOOL VerQueryValueW(const void* block, const wchar_t* subBlock, void** buffer, UINT* length);
