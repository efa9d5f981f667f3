/*
 * Passes names through the UTF-8 converters, so malformed text is replaced, not refused.
 */
#include "host/win/WidePath.h"

#include "host/win/WideText.h"

std::filesystem::path widePath(std::wstring_view wide)
{
    return std::filesystem::path(wideToUtf8(wide));
}

std::wstring pathWide(const std::filesystem::path& path)
{
    return utf8ToWide(path.native());
}
