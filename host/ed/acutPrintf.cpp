#include "host/ed/acutPrintf.h"

#include <cstdarg>
#include <cwchar>
#include <string>
#include <vector>

#include "host/ed/AcEdConsole.h"
#include "host/win/WidePath.h"
#include "host/win/WideText.h"

namespace
{
// A message longer than this is refused rather than grown without end.
constexpr std::size_t kMaxMessageCharacters = std::size_t(1) << 20;

// vswprintf fails alike for a full buffer and a bad format: grow until the bound, then give up.
int formatInto(std::vector<wchar_t>& buffer, const std::wstring& format, va_list arguments)
{
    for (;;)
    {
        va_list attempt;
        va_copy(attempt, arguments);
        const int written = std::vswprintf(buffer.data(), buffer.size(), format.c_str(), attempt);
        va_end(attempt);
        if (written >= 0)
            return written;
        if (buffer.size() >= kMaxMessageCharacters)
            return -1;
        buffer.resize(buffer.size() * 2);
    }
}
} // namespace

int acutPrintf(const wchar_t* format, ...)
{
    if (format == nullptr)
        return -1;
    const std::wstring platformFormat = hostFormatToPlatform(format);
    std::vector<wchar_t> buffer(256);
    va_list arguments;
    va_start(arguments, format);
    const int written = formatInto(buffer, platformFormat, arguments);
    va_end(arguments);
    if (written < 0)
        return -1;
    AcEdConsole::instance().print(widePathShown(std::wstring_view(buffer.data(), written)));
    return written;
}
