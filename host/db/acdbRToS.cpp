/*
 * Formats a real number with std::to_chars, which ignores the locale, in a narrow buffer, then
 * widens the digits into the caller's text. The caller's buffer is written only once the length is
 * known to fit, and failures leave through fail().
 */
#include "host/db/acdbRToS.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "host/db/AdsCodes.h"

namespace
{
constexpr int kDecimalUnit = 2;
constexpr int kMaxPrecision = 16;

int fail(wchar_t* text, std::size_t textSize)
{
    if (text != nullptr && textSize > 0)
        text[0] = L'\0';
    return RTERROR;
}

// "-0.00" and the like: a value that rounds to zero has no sign.
bool isSignedZeroText(const char* first, const char* last)
{
    return *first == '-' &&
           std::all_of(first + 1, last, [](char c) { return c == '0' || c == '.'; });
}
} // namespace

int acdbRToS(double value, int unit, int precision, wchar_t* text, std::size_t textSize)
{
    if (text == nullptr || unit != kDecimalUnit || !std::isfinite(value))
        return fail(text, textSize);
    char narrow[kRToSBufferSize];
    const auto result =
        std::to_chars(narrow, narrow + sizeof narrow, value, std::chars_format::fixed,
                      std::clamp(precision, 0, kMaxPrecision));
    if (result.ec != std::errc())
        return fail(text, textSize);
    // With precision 2, -0.001 gives "-0.00" and is copied from the second character as "0.00";
    // -0.01 keeps its minus.
    const char* first = isSignedZeroText(narrow, result.ptr) ? narrow + 1 : narrow;
    const auto length = static_cast<std::size_t>(result.ptr - first);
    // The terminator needs room too: "0.00" takes a textSize of 5.
    if (length + 1 > textSize)
        return fail(text, textSize);
    std::copy(first, static_cast<const char*>(result.ptr), text);
    text[length] = L'\0';
    return RTNORM;
}
