#include "vrml/FileContent.h"

#include "host/win/File.h"

namespace
{
// The most one WriteFile call is handed, well inside its 32-bit count.
constexpr std::size_t kLargestWrite = std::size_t{1} << 30;

bool fail(DWORD& errorCode)
{
    errorCode = GetLastError();
    return false;
}

bool rewind(HANDLE file)
{
    return SetFilePointer(file, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER;
}

// Empties `target` and copies `source` into it. Cutting first (rather than overwriting and
// cutting at the end) gives the blocks of the old content back to the device before the new
// content needs them, and works the same when the target was opened for appending.
bool rewrite(HANDLE target, HANDLE source, DWORD& errorCode)
{
    if (!rewind(target) || !SetEndOfFile(target))
        return fail(errorCode);
    return copyFileContent(source, target, errorCode);
}
} // namespace

long readChunk(HANDLE file, char* buffer, unsigned long size)
{
    DWORD read = 0;
    if (!ReadFile(file, buffer, static_cast<DWORD>(size), &read, nullptr))
        return -1;
    return static_cast<long>(read);
}

bool writeChunk(HANDLE file, const char* data, std::size_t size)
{
    while (size > 0)
    {
        const std::size_t piece = size < kLargestWrite ? size : kLargestWrite;
        if (!WriteFile(file, data, static_cast<DWORD>(piece), nullptr, nullptr))
            return false;
        data += piece;
        size -= piece;
    }
    return true;
}

bool copyFileContent(HANDLE from, HANDLE to, DWORD& errorCode)
{
    if (!rewind(from))
        return fail(errorCode);
    char buffer[kCopyBufferSize];
    for (;;)
    {
        const long n = readChunk(from, buffer, sizeof buffer);
        if (n < 0)
            return fail(errorCode);
        if (n == 0)
            return true;
        if (!writeChunk(to, buffer, static_cast<std::size_t>(n)))
            return fail(errorCode);
    }
}

ReplaceResult replaceFileContent(HANDLE target, HANDLE replacement, HANDLE backup, DWORD& errorCode)
{
    if (rewrite(target, replacement, errorCode))
        return ReplaceResult::replaced;
    DWORD restoreError = ERROR_SUCCESS;
    return rewrite(target, backup, restoreError) ? ReplaceResult::restored : ReplaceResult::lost;
}
