#pragma once
#include "host/win/WinTypes.h"

// Files through the system's handle interface, as the module's writer, compressor and temporary
// files use it. Paths are wide text, converted to UTF-8 for this platform; "/" separates folders
// ("\" is an ordinary character here). Every function that fails leaves a system error code for
// GetLastError, mapped from the platform's error (ENOSPC gives ERROR_DISK_FULL, EACCES
// ERROR_ACCESS_DENIED, a missing file ERROR_FILE_NOT_FOUND, a missing folder ERROR_PATH_NOT_FOUND);
// a call that succeeds sets ERROR_SUCCESS.
//
// Share modes are accepted and not enforced: this platform has no mandatory locks. A handle that
// is not open (never opened, or closed) is refused with ERROR_INVALID_HANDLE, never followed.

inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;
// Without GENERIC_WRITE: every write goes to the end of the file, wherever the position is.
inline constexpr DWORD FILE_APPEND_DATA = 0x4;

inline constexpr DWORD FILE_SHARE_READ = 0x1;
inline constexpr DWORD FILE_SHARE_WRITE = 0x2;
inline constexpr DWORD FILE_SHARE_DELETE = 0x4;

// Creation dispositions.
inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;

// Attributes, as GetFileAttributesW reports them.
inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_DEVICE = 0x40;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD FILE_ATTRIBUTE_TEMPORARY = 0x100;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
// A flag of CreateFileW: a link at the path itself is not followed. Here such a link is refused
// (ERROR_CANT_RESOLVE_FILENAME), so that a file meant to be private is never reached through one.
inline constexpr DWORD FILE_FLAG_OPEN_REPARSE_POINT = 0x00200000;

// Origins of SetFilePointer.
inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;
inline constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;
inline constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;

inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
// MoveFileExW returns only when the renamed entry is on the device.
inline constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x8;

// The form of GetFinalPathNameByHandleW's result (the only one here).
inline constexpr DWORD FILE_NAME_NORMALIZED = 0x0;

// The standard device GetStdHandle gives (the only one here): the process's standard output.
inline constexpr DWORD STD_OUTPUT_HANDLE = static_cast<DWORD>(-11);

// The calling thread's last system error code.
DWORD GetLastError();
void SetLastError(DWORD code);

// Opens or creates `path` for GENERIC_READ, GENERIC_WRITE and/or FILE_APPEND_DATA access.
// CREATE_ALWAYS creates or truncates; CREATE_NEW fails with ERROR_FILE_EXISTS when the file
// exists; OPEN_EXISTING fails when it does not; OPEN_ALWAYS opens or creates; TRUNCATE_EXISTING
// needs write access. A new file may be read and written by everyone the process's file mask
// allows. Access 0 opens an existing file for questions only (GetFileSize,
// GetFinalPathNameByHandleW): it needs no right to the file's content, never blocks, and reading
// or writing through it fails; with another disposition it is ERROR_INVALID_PARAMETER. A folder
// is refused with ERROR_ACCESS_DENIED. Of `flags` only FILE_FLAG_OPEN_REPARSE_POINT counts (the
// attributes are ignored), and `security` and `templateFile` are ignored. Returns
// INVALID_HANDLE_VALUE on failure. Close the handle with CloseHandle.
HANDLE CreateFileW(const wchar_t* path, DWORD access, DWORD shareMode, void* security,
                   DWORD disposition, DWORD flags, HANDLE templateFile);
// FILE_ATTRIBUTE_DIRECTORY for a folder; FILE_ATTRIBUTE_DEVICE for anything that is neither a
// folder nor a regular file (a device, a pipe, a socket); for a file FILE_ATTRIBUTE_READONLY when
// this process may not write it (its rights, a read-only file system), else
// FILE_ATTRIBUTE_NORMAL. A link is followed. INVALID_FILE_ATTRIBUTES when there is nothing at
// `path` (ERROR_FILE_NOT_FOUND, or ERROR_PATH_NOT_FOUND when its folder is missing or is a file) or
// it cannot be examined.
DWORD GetFileAttributesW(const wchar_t* path);
// The full path of the open file, with every link resolved. Returns its length (without the
// terminating zero), or the size needed (with it) when `length` is too small, or 0 on failure
// (a handle that is not open, a pipe).
DWORD GetFinalPathNameByHandleW(HANDLE file, wchar_t* filePath, DWORD length, DWORD flags);
// Reads up to `length` bytes at the current position; `*read` (may be null) gets the count, 0 at
// the end of the file (which is success). `overlapped` must be null.
BOOL ReadFile(HANDLE file, void* buffer, DWORD length, DWORD* read, void* overlapped);
// Writes all `length` bytes at the current position, or fails: `*written` (may be null) then
// holds what reached the file before the failure (a full device gives ERROR_DISK_FULL).
BOOL WriteFile(HANDLE file, const void* buffer, DWORD length, DWORD* written, void* overlapped);
// Moves the position by the 64-bit distance (`*distanceHigh` holds its upper half when given, and
// receives the upper half of the new position). Returns the lower half of the new position, or
// INVALID_SET_FILE_POINTER with an error (ERROR_NEGATIVE_SEEK before the start); when
// `distanceHigh` is given, that value with ERROR_SUCCESS is a valid position.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);
// Cuts or extends the file at the current position.
BOOL SetEndOfFile(HANDLE file);
// The file's size: the lower half returned, the upper in `*sizeHigh` when given.
DWORD GetFileSize(HANDLE file, DWORD* sizeHigh);
BOOL FlushFileBuffers(HANDLE file);
BOOL CloseHandle(HANDLE handle);
// The process's standard output as a handle for WriteFile (descriptor 1, whatever it is: a pipe,
// a terminal, a file). It stays open for the process's lifetime; do not close it.
// INVALID_HANDLE_VALUE (ERROR_INVALID_PARAMETER) for any other device.
HANDLE GetStdHandle(DWORD device);

BOOL DeleteFileW(const wchar_t* path);
// Renames a file, replacing an existing target only with MOVEFILE_REPLACE_EXISTING (else
// ERROR_ALREADY_EXISTS); the replacement is atomic. ERROR_NOT_SAME_DEVICE across file systems.
// With MOVEFILE_WRITE_THROUGH the folder's entries are written to the device before the call
// returns, and a device that reports it could not is a failure too (the file has its new name
// then); a folder the process may not read is left to the system.
BOOL MoveFileExW(const wchar_t* from, const wchar_t* to, DWORD flags);
// Whether the two names stand for one existing file, also through links, other relative names
// or another hard link of it (same device and file number). False when either does not exist.
bool isSameFile(const wchar_t* first, const wchar_t* second);

// The folder for temporary files ($TMPDIR, else "/tmp") with a trailing "/". Returns the length
// written (without the terminating zero), or the size needed (with it) when `length` is too small,
// or 0 on failure.
DWORD GetTempPathW(DWORD length, wchar_t* buffer);
// With `unique` 0: creates a new empty file "<path>/<first three characters of prefix><hex>.tmp"
// and writes its path into `tempFileName` (MAX_PATH characters); returns the number used, 0 on
// failure. The file is created exclusively (never a file or link that was there before) and may
// be read and written by its owner only. With another `unique`: only forms that name (nothing is
// created) and returns `unique`.
UINT GetTempFileNameW(const wchar_t* path, const wchar_t* prefix, UINT unique,
                      wchar_t* tempFileName);
