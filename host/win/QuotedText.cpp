#include "host/win/QuotedText.h"

#include "host/win/WidePath.h"
#include "host/win/WideText.h"

namespace
{
constexpr char kHex[] = "0123456789ABCDEF";

void appendByte(std::string& out, unsigned char byte)
{
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

// Characters that change how a terminal shows the text around them without showing themselves.
bool isInvisibleFormat(char32_t c)
{
    return (c >= 0x80 && c <= 0x9F) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF;
}

// The length of the well-formed UTF-8 sequence at `at` and its code point; 0 when there is none.
std::size_t sequenceAt(std::string_view text, std::size_t at, char32_t& c)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xC2 && lead <= 0xDF ? 2
                                                        : 0;
    if (length == 0 || text.size() - at < length)
        return 0;
    c = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k)
    {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (next & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}

// Appends the shown form of at most `maxCharacters` characters of `text`; true when all fitted.
// Inside quotes, `"` and `\` are escaped with a backslash as well.
bool appendEscaped(std::string& out, std::string_view text, std::size_t maxCharacters, bool quoted)
{
    std::size_t shown = 0;
    for (std::size_t at = 0; at < text.size(); ++shown)
    {
        if (shown == maxCharacters)
            return false;
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80)
        {
            if (byte < 0x20 || byte == 0x7F)
                appendByte(out, byte);
            else if (quoted && (byte == '"' || byte == '\\'))
            {
                out += '\\';
                out += static_cast<char>(byte);
            }
            else
                out += static_cast<char>(byte);
            ++at;
            continue;
        }
        char32_t c = 0;
        const std::size_t length = sequenceAt(text, at, c);
        if (length == 0)
        {
            appendByte(out, byte);
            ++at;
        }
        else if (isInvisibleFormat(c))
        {
            out += "\\u{";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHex[(c >> shift) & 0xF];
            out += '}';
            at += length;
        }
        else
        {
            out.append(text.substr(at, length));
            at += length;
        }
    }
    return true;
}
} // namespace

std::string escapedText(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    appendEscaped(out, utf8, utf8.size(), false);
    return out;
}

std::string escapedText(std::wstring_view wide)
{
    return escapedText(widePathBytes(wide));
}

std::string quotedText(std::string_view utf8, std::size_t maxCharacters)
{
    std::string out(1, '"');
    if (!appendEscaped(out, utf8, maxCharacters, true))
        out += "...";
    out += '"';
    return out;
}

std::string quotedText(std::wstring_view wide, std::size_t maxCharacters)
{
    // Only the front is converted: a name may be megabytes long.
    return quotedText(widePathBytes(wide.substr(0, maxCharacters + 1)), maxCharacters);
}

std::wstring quotedWide(std::wstring_view wide, std::size_t maxCharacters)
{
    return utf8ToWide(quotedText(wide, maxCharacters));
}
