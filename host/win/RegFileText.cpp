/*
 * Checks and converts text on its way into and out of the registry file. File bytes go through a
 * strict UTF-8 decoder, while names and strings are handled as wide text, one character at a time.
 * String data is UTF-16LE, and it is given back as text only if encoding that text again yields
 * the same units.
 */
#include "host/win/RegFileText.h"

#include "host/win/CaseFold.h"
#include "host/win/WideText.h"

namespace
{
bool isScalarValue(char32_t c)
{
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// Length of the UTF-8 sequence at `at`, or 0 when it is malformed, overlong or not a scalar value.
size_t utf8SequenceLength(std::string_view bytes, size_t at)
{
    const auto lead = static_cast<unsigned char>(bytes[at]);
    // The lead's high bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray continuation
    // byte such as 0x80 matches no case and gives 0.
    const size_t length = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 0;
    if (length <= 1 || at + length > bytes.size())
        return length == 1 ? 1 : 0;
    // The mask keeps the lead's payload bits, 0x1F for two bytes: 0xC3 0xA9 starts as 3 and ends
    // as 0xE9.
    char32_t c = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k)
    {
        const auto next = static_cast<unsigned char>(bytes[at + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (next & 0x3F);
    }
    // Indexed by length: 0xC0 0x80 decodes to 0, below 0x80, and is refused as overlong.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    return c >= kSmallest[length] && isScalarValue(c) ? length : 0;
}
} // namespace

std::wstring foldRegName(std::wstring_view name)
{
    std::wstring folded(name);
    for (wchar_t& c : folded)
        c = hostFoldCase(c);
    return folded;
}

bool isRegFileText(std::string_view bytes)
{
    for (size_t at = 0; at < bytes.size();)
    {
        // NUL is valid one-byte UTF-8, so the decoder would let it through.
        if (bytes[at] == '\0')
            return false;
        const size_t length = utf8SequenceLength(bytes, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

std::string quoteRegText(std::wstring_view text)
{
    std::wstring escaped;
    escaped.reserve(text.size() + 2);
    escaped += L'"';
    for (wchar_t c : text)
    {
        if (c == L'\\' || c == L'"')
            escaped += L'\\';
        escaped += c;
    }
    escaped += L'"';
    return wideToUtf8(escaped);
}

bool isQuotableRegText(std::wstring_view text)
{
    for (wchar_t c : text)
    {
        // Where wchar_t is signed, a negative value becomes a huge one here and fails
        // isScalarValue.
        const auto code = static_cast<char32_t>(c);
        if ((code < 0x20 && code != U'\t') || code == 0x7F || !isScalarValue(code))
            return false;
    }
    return true;
}

std::vector<BYTE> utf16leBytes(std::wstring_view text, bool terminator)
{
    std::u16string units = wideToUtf16(text);
    if (terminator)
        units += u'\0';
    std::vector<BYTE> data;
    data.reserve(units.size() * 2);
    for (char16_t unit : units)
    {
        data.push_back(static_cast<BYTE>(unit & 0xFF));
        data.push_back(static_cast<BYTE>(unit >> 8));
    }
    return data;
}

std::optional<std::wstring> quotableRegSzText(const std::vector<BYTE>& data)
{
    // The size test comes first to keep both indexes in range.
    if (data.size() < 2 || data.size() % 2 != 0 || data[data.size() - 1] != 0 ||
        data[data.size() - 2] != 0)
        return std::nullopt;
    std::u16string units;
    units.reserve(data.size() / 2 - 1);
    // Stops before the terminator: six bytes give the units at 0 and 2.
    for (size_t at = 0; at + 2 < data.size(); at += 2)
        units += static_cast<char16_t>(data[at] | (data[at + 1] << 8));
    // Lone surrogates and embedded NULs would not survive the trip through UTF-8 text.
    const std::wstring text = utf16ToWide(units);
    if (!isQuotableRegText(text) || wideToUtf16(text) != units)
        return std::nullopt;
    return text;
}
