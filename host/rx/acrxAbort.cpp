/*
 * Formats a message into a fixed wide buffer, writes it to standard error as UTF-8 and ends the
 * process at once.
 */
#include "host/rx/acrxAbort.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "host/win/WideText.h"

void acrx_abort(const wchar_t* format, ...)
{
    wchar_t message[4096] = L"";
    va_list arguments;
    va_start(arguments, format);
    const std::wstring platformFormat = hostFormatToPlatform(format ? format : L"");
    std::vswprintf(message, sizeof message / sizeof message[0], platformFormat.c_str(), arguments);
    va_end(arguments);
    // Narrow output only: mixing wide and narrow writes on one stream is undefined.
    std::string text = wideToUtf8(message);
    std::fprintf(stderr, "%s\n", text.c_str());
    // std::_Exit runs no destructors or exit handlers and may leave streams unflushed, so the
    // message is flushed first.
    std::fflush(stderr);
    std::_Exit(kAcrxAbortExitStatus);
}
