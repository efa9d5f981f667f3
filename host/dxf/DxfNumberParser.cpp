#include "host/dxf/DxfNumberParser.h"

#include <charconv>
#include <cmath>

namespace
{
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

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

// Short decimal numbers, as drawings mostly hold them ("-80.625", "1004", ".5"): at most 15
// characters after the sign, so at most 15 digits, which always fit in 53 bits. Digits and the
// power of ten (at most 1e15) are then exact doubles and one division rounds correctly, giving
// what from_chars gives at a fraction of its cost. Anything longer or with an exponent is left to
// from_chars (returns false, `p` unchanged).
bool parseShortDecimal(const char*& p, const char* end, double& value)
{
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    constexpr std::ptrdiff_t kMaxLength = 15;
    const char* s = p;
    const bool negative = s < end && *s == '-';
    if (negative)
        ++s;
    if (end - s > kMaxLength)
        return false;
    const auto isDigit = [](char c) { return static_cast<unsigned char>(c - '0') < 10; };
    std::uint64_t digits = 0;
    const char* integerStart = s;
    for (; s < end && isDigit(*s); ++s)
        digits = digits * 10 + static_cast<std::uint64_t>(*s - '0');
    bool anyDigit = s != integerStart;
    std::ptrdiff_t fractionDigits = 0;
    if (s < end && *s == '.')
    {
        const char* fractionStart = ++s;
        for (; s < end && isDigit(*s); ++s)
            digits = digits * 10 + static_cast<std::uint64_t>(*s - '0');
        fractionDigits = s - fractionStart;
        anyDigit = anyDigit || fractionDigits > 0;
    }
    if (!anyDigit || (s < end && (*s == 'e' || *s == 'E')))
        return false;
    const double magnitude = static_cast<double>(digits) / kPowersOfTen[fractionDigits];
    value = negative ? -magnitude : magnitude;
    p = s;
    return true;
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
    if (parseShortDecimal(p, end, value))
        return {value, checkSuffix(p, end, status)};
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
