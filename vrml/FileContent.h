#pragma once
#include <cstddef>

#include "host/win/WinTypes.h"

// Whole-file copies between open file handles (host/win/File.h), for rewriting a file in place.
// They pass the data through one buffer of kCopyBufferSize bytes, so a file is never held in
// memory. Failures give the system error code of the failing call (GetLastError).

inline constexpr unsigned kCopyBufferSize = 16384;

// Reads up to `size` bytes at the current position: the count, 0 at the end of the file, -1 on
// failure (GetLastError tells why).
long readChunk(HANDLE file, char* buffer, unsigned long size);
// Writes all `size` bytes at the current position, in pieces the system takes in one call; false
// on failure (GetLastError tells why: ERROR_DISK_FULL for a device that takes nothing more).
bool writeChunk(HANDLE file, const char* data, std::size_t size);

// Writes every byte of `from`, read from its start, to `to` at its current position. `from` must
// be readable, `to` writable.
bool copyFileContent(HANDLE from, HANDLE to, DWORD& errorCode);

// The outcome of replaceFileContent.
enum class ReplaceResult
{
    replaced, // the target holds the replacement
    restored, // the replacement could not be written; the target holds the backup again
    lost,     // neither could be written completely; the target is incomplete
};

// Makes `target` hold exactly the bytes of `replacement`. When that fails part way (a full
// device, say) the target is rewritten from `backup`, which holds its former content, so that a
// failure leaves the file as it was. `errorCode` gets the failure of the replacement. All three
// files are read from their start; `target` ends positioned at its end.
ReplaceResult replaceFileContent(HANDLE target, HANDLE replacement, HANDLE backup,
                                 DWORD& errorCode);
