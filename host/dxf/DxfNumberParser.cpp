#include "host/dxf/DxfNumberParser.h"

#include <charconv>
#include <cmath>

namespace
{
bool isBlank(char c) { return c == ' ' || c == '\t'; }

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Skips leading blanks and a '+' that some writers put before positive numbers (from_chars
// accepts neither). Returns the status the number has so far.
DxfParseStatus skipPrefix(const char*& p, const char* end)
{
    while (p < end && isBlank(*p))
        ++p;
    if (p < end && *p == '+')
    {
        ++p;
        return DxfParseStatus::kRepaired;
    }
    return DxfParseStatus::kOk;
}

// Anything but blanks after the number makes it repaired.
DxfParseStatus checkSuffix(const char* p, const char* end, DxfParseStatus status)
{
    while (p < end && isBlank(*p))
        ++p;
    return p == end ? status : DxfParseStatus::kRepaired;
}

// from_chars reports overflow and underflow alike. An underflow (1e-400, or a fraction with too
// many leading zeros) is a value too small to matter and reads as zero; an overflow is invalid.
bool isUnderflow(const char* first, const char* last)
{
    bool integerPartZero = true;
    bool inFraction = false;
    for (const char* p = first; p < last; ++p)
    {
        if (*p == 'e' || *p == 'E')
            return p + 1 < last && p[1] == '-';
        if (*p == '.')
            inFraction = true;
        else if (!inFraction && *p >= '1' && *p <= '9')
            integerPartZero = false;
    }
    return integerPartZero;
}
} // namespace

std::string_view trimDxfBlanks(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

DxfParsed<double> parseDxfDouble(std::string_view text)
{
    const char* p = text.data();
    const char* end = p + text.size();
    DxfParseStatus status = skipPrefix(p, end);
    double value = 0;
    const auto [next, error] = std::from_chars(p, end, value);
    if (error == std::errc::result_out_of_range && isUnderflow(p, next))
        return {std::signbit(value) ? -0.0 : 0.0, DxfParseStatus::kRepaired};
    if (error != std::errc() || !std::isfinite(value))
        return {};
    return {value, checkSuffix(next, end, status)};
}

DxfParsed<std::int64_t> parseDxfInteger(std::string_view text)
{
    const char* p = text.data();
    const char* end = p + text.size();
    DxfParseStatus status = skipPrefix(p, end);
    std::int64_t value = 0;
    const auto [next, error] = std::from_chars(p, end, value);
    if (error != std::errc())
        return {};
    return {value, checkSuffix(next, end, status)};
}

DxfParsed<std::uint64_t> parseDxfHandle(std::string_view text)
{
    const std::string_view digits = trimDxfBlanks(text);
    if (digits.empty() || digits.size() > 16)
        return {};
    std::uint64_t value = 0;
    for (char c : digits)
    {
        const int digit = hexDigit(c);
        if (digit < 0)
            return {};
        value = value << 4 | static_cast<std::uint64_t>(digit);
    }
    return {value, DxfParseStatus::kOk};
}

DxfParsed<std::string> parseDxfHexBytes(std::string_view text)
{
    const std::string_view digits = trimDxfBlanks(text);
    DxfParsed<std::string> result{{}, DxfParseStatus::kOk};
    result.value.reserve(digits.size() / 2);
    std::size_t i = 0;
    for (; i + 1 < digits.size(); i += 2)
    {
        const int high = hexDigit(digits[i]);
        const int low = hexDigit(digits[i + 1]);
        if (high < 0 || low < 0)
            break;
        result.value += static_cast<char>(high << 4 | low);
    }
    if (i < digits.size())
        result.status = i == 0 ? DxfParseStatus::kInvalid : DxfParseStatus::kRepaired;
    return result;
}
