/*
 * Converts between wide text, UTF-8 and UTF-16, and adapts format strings. One wide character
 * holds a whole code point here, so only the UTF-16 functions deal with surrogate pairs. Input
 * that cannot be converted does not fail: it becomes U+FFFD. utf8SequenceAt is the strict decoder
 * beneath utf8ToWide and reports bad input as length 0, which lets other callers treat such bytes
 * differently.
 */
#include "host/win/WideText.h"

namespace
{
constexpr char32_t kReplacement = 0xFFFD;

bool isSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// Writes the UTF-8 of `c` (at most four bytes) at `out` and returns the end.
char* encodeUtf8(char32_t c, char* out)
{
    if (c > 0x10FFFF || isSurrogate(c))
        c = kReplacement;
    if (c < 0x80)
        *out++ = static_cast<char>(c);
    else if (c < 0x800)
    {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Decodes one sequence starting at `i`, advancing `i` past it. Overlong forms, surrogates and
// truncated sequences yield the replacement character and consume one byte.
char32_t decodeUtf8(std::string_view in, size_t& i)
{
    char32_t c = 0;
    const std::size_t length = utf8SequenceAt(in, i, c);
    if (length == 0)
    {
        ++i;
        return kReplacement;
    }
    i += length;
    return c;
}
} // namespace

// Needs `at` to be inside the text, as the first byte is read unchecked. `c` means something only
// when the result is not 0, since a sequence may fail after part of it was stored there.
std::size_t utf8SequenceAt(std::string_view text, std::size_t at, char32_t& c)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
    {
        c = lead;
        return 1;
    }
    // C0 and C1 are no valid leads, as they could only begin overlong forms of ASCII; leads above
    // F4 would exceed U+10FFFF.
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                                                              : 0;
    if (length == 0 || text.size() - at < length)
        return 0;
    // The shift leaves the lead's payload bits: 0x1F, 0x0F or 0x07 for two, three or four bytes.
    // For C3 A4 this gives 3, and the next byte makes it (3 << 6) | 0x24 = 0xE4.
    c = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k)
    {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (next & 0x3F);
    }
    // Indexed by length, the smallest value that needs that many bytes. E0 80 AF decodes to 0x2F,
    // below 0x800, and is refused as overlong.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[length] || c > 0x10FFFF || isSurrogate(c))
        return 0;
    return length;
}

std::wstring utf8ToWide(std::string_view utf8)
{
    std::wstring out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();)
        out += static_cast<wchar_t>(decodeUtf8(utf8, i));
    return out;
}

std::string wideToUtf8(std::wstring_view wide)
{
    std::string out;
    out.reserve(wide.size());
    for (wchar_t c : wide)
    {
        char bytes[kMaxUtf8BytesPerWide];
        out.append(bytes, encodeUtf8(static_cast<char32_t>(c), bytes));
    }
    return out;
}

// Writes without any bounds check or terminating zero: `out` must have room for
// kMaxUtf8BytesPerWide bytes per character. The returned end tells how much was used.
char* encodeWideToUtf8(std::wstring_view wide, char* out)
{
    // Most text is ASCII: one byte each, without the branches of the longer forms.
    for (wchar_t w : wide)
    {
        const auto c = static_cast<char32_t>(w);
        if (c < 0x80)
            *out++ = static_cast<char>(c);
        else
            out = encodeUtf8(c, out);
    }
    return out;
}

void appendWideToUtf8(std::string& out, std::wstring_view wide)
{
    // Room for the longest encoding first, so that no character needs a capacity check.
    const std::size_t start = out.size();
    out.resize(start + kMaxUtf8BytesPerWide * wide.size());
    // The pointer is taken only after the resize, which may have moved the buffer. The text
    // already in `out` stays in front, and the last resize cuts off the unused room.
    char* end = encodeWideToUtf8(wide, out.data() + start);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

std::u16string wideToUtf16(std::wstring_view wide)
{
    std::u16string out;
    out.reserve(wide.size());
    for (wchar_t w : wide)
    {
        auto c = static_cast<char32_t>(w);
        if (c > 0x10FFFF || isSurrogate(c))
            c = kReplacement;
        if (c < 0x10000)
            out += static_cast<char16_t>(c);
        else
        {
            // For U+1F600 the remainder is 0xF600: its upper ten bits, 0x3D, give D83D and its
            // lower ten, 0x200, give DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        }
    }
    return out;
}

std::wstring utf16ToWide(std::u16string_view utf16)
{
    std::wstring out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i)
    {
        char32_t c = utf16[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        // The increment of `i` consumes the low half together with the high one. A high half at
        // the end of the text or without a low one after it falls through to the replacement, as
        // does a lone low half.
        if (high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        else if (isSurrogate(c))
            c = kReplacement;
        out += static_cast<wchar_t>(c);
    }
    return out;
}

// Rewrites the length of text conversions only: "%s" becomes "%ls" and "%hs" becomes "%s", while
// "%ls" and "%-5d" stay as they are.
std::wstring hostFormatToPlatform(std::wstring_view hostFormat)
{
    constexpr std::wstring_view kFlagsAndWidth = L"-+ #0123456789.*";
    constexpr std::wstring_view kLengths = L"hlLqjzt";
    std::wstring out;
    out.reserve(hostFormat.size() + 8);
    for (size_t i = 0; i < hostFormat.size(); ++i)
    {
        out += hostFormat[i];
        if (hostFormat[i] != L'%')
            continue;
        size_t j = i + 1;
        while (j < hostFormat.size() &&
               kFlagsAndWidth.find(hostFormat[j]) != std::wstring_view::npos)
            out += hostFormat[j++];
        std::wstring length;
        while (j < hostFormat.size() && kLengths.find(hostFormat[j]) != std::wstring_view::npos)
            length += hostFormat[j++];
        const bool text = j < hostFormat.size() && (hostFormat[j] == L's' || hostFormat[j] == L'c');
        if (text && length.empty())
            length = L"l"; // host: wide by default
        else if (text && length == L"h")
            length.clear(); // host: %hs is narrow, which is this platform's plain %s
        out += length;
        if (j < hostFormat.size())
            out += hostFormat[j];
        // Continues after the conversion character, so the second sign of "%%" does not start a
        // new conversion. For a format that ends within a conversion, `j` is the size and the loop
        // ends.
        i = j;
    }
    return out;
}
