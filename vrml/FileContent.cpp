#include "vrml/FileContent.h"

#include <cerrno>
#include <unistd.h>

#include "vrml/SystemErrorCode.h"

namespace
{
bool fail(DWORD& errorCode)
{
    errorCode = errorCodeFromErrno(errno);
    return false;
}

// Empties `target` and copies `source` into it. Cutting first (rather than overwriting and
// cutting at the end) gives the blocks of the old content back to the device before the new
// content needs them, and works the same when the target was opened for appending.
bool rewrite(int target, int source, DWORD& errorCode)
{
    if (::lseek(target, 0, SEEK_SET) < 0 || ::ftruncate(target, 0) != 0)
        return fail(errorCode);
    return copyFileContent(source, target, errorCode);
}
} // namespace

long readChunk(int file, char* buffer, unsigned long size)
{
    ssize_t n;
    do
        n = ::read(file, buffer, size);
    while (n < 0 && errno == EINTR);
    return static_cast<long>(n);
}

bool writeChunk(int file, const char* data, unsigned long size)
{
    while (size > 0)
    {
        const ssize_t n = ::write(file, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            // A write that takes nothing without an error is a device that is full.
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        data += n;
        size -= static_cast<unsigned long>(n);
    }
    return true;
}

bool copyFileContent(int from, int to, DWORD& errorCode)
{
    if (::lseek(from, 0, SEEK_SET) < 0)
        return fail(errorCode);
    char buffer[kCopyBufferSize];
    for (;;)
    {
        const long n = readChunk(from, buffer, sizeof buffer);
        if (n < 0)
            return fail(errorCode);
        if (n == 0)
            return true;
        if (!writeChunk(to, buffer, static_cast<unsigned long>(n)))
            return fail(errorCode);
    }
}

ReplaceResult replaceFileContent(int target, int replacement, int backup, DWORD& errorCode)
{
    if (rewrite(target, replacement, errorCode))
        return ReplaceResult::replaced;
    DWORD restoreError = ERROR_SUCCESS;
    return rewrite(target, backup, restoreError) ? ReplaceResult::restored : ReplaceResult::lost;
}
