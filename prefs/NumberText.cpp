#include "prefs/NumberText.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace
{
locale_t classicNumericLocale()
{
    static const locale_t locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}
} // namespace

double parseDecimal(const wchar_t* text)
{
    if (text == nullptr)
        return 0.0;
    // Only ASCII can be part of a number; anything else ends the numeric prefix as it would after
    // conversion to the ANSI code page.
    std::string narrow;
    for (const wchar_t* c = text; *c != L'\0'; ++c)
        narrow += (*c > 0 && *c < 0x80) ? static_cast<char>(*c) : '?';
    return strtod_l(narrow.c_str(), nullptr, classicNumericLocale());
}

std::wstring formatSignificant(double value, int significantDigits)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::general, significantDigits);
    return std::wstring(buffer, result.ptr);
}
