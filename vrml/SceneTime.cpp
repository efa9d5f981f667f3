#include "vrml/SceneTime.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

std::time_t sceneTime()
{
    const char* fixed = std::getenv("SOURCE_DATE_EPOCH");
    if (fixed != nullptr && *fixed != '\0')
    {
        long long seconds = 0;
        const char* end = fixed + std::strlen(fixed);
        const auto [last, failure] = std::from_chars(fixed, end, seconds);
        // A sign, blanks or a fraction are no epoch: such a value is taken for a mistake, not a
        // wish for some other date.
        if (failure == std::errc() && last == end && *fixed != '-')
            return static_cast<std::time_t>(seconds);
    }
    return std::time(nullptr);
}

std::wstring sceneDateText(std::time_t moment)
{
    std::tm local{};
    if (localtime_r(&moment, &local) == nullptr)
        return L"00/00/0000 00:00:00";
    char text[64];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", local.tm_mday,
                  local.tm_mon + 1, local.tm_year + 1900, local.tm_hour, local.tm_min,
                  local.tm_sec);
    // ASCII only: widening each byte is the conversion.
    return std::wstring(text, text + std::strlen(text));
}
