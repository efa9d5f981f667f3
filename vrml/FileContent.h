#pragma once
#include "host/win/WinTypes.h"

// Whole-file copies between open file descriptors, for rewriting a file in place. They pass the
// data through one buffer of kCopyBufferSize bytes, so a file is never held in memory. Failures
// give the system error code of the failing call (vrml/SystemErrorCode.h).

inline constexpr unsigned kCopyBufferSize = 16384;

// Reads up to `size` bytes at the current position, through interrupted calls: the count, 0 at
// the end of the file, -1 with errno set on failure.
long readChunk(int file, char* buffer, unsigned long size);
// Writes all `size` bytes at the current position, through interrupted and partial writes; false
// with errno set on failure (ENOSPC for a device that takes nothing more).
bool writeChunk(int file, const char* data, unsigned long size);

// Writes every byte of `from`, read from its start, to `to` at its current position. `from` must
// be readable, `to` writable.
bool copyFileContent(int from, int to, DWORD& errorCode);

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
// descriptors are read from their start; `target` ends positioned at its end.
ReplaceResult replaceFileContent(int target, int replacement, int backup, DWORD& errorCode);
