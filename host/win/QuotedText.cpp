/*
 * Makes text of unknown content fit to show in a terminal. One loop walks the bytes, decodes a
 * character at a time and appends it as it stands or as an escape; wide text is converted to bytes
 * first and then takes the same path. The length limit and the escaping of quotes and backslashes
 * matter only to the quoting functions.
 */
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

// Appends the shown form of at most `maxCharacters` characters of `text`; true when all fitted.
// Inside quotes, `"` and `\` are escaped with a backslash as well.
bool appendEscaped(std::string& out, std::string_view text, std::size_t maxCharacters, bool quoted)
{
    std::size_t shown = 0;
    for (std::size_t at = 0; at < text.size(); ++shown)
    {
        // Tested only while text is left, so a text of exactly `maxCharacters` still returns true.
        // An escape counts as one character, however many it prints.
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
        const std::size_t length = utf8SequenceAt(text, at, c);
        if (length == 0)
        {
            // Only this byte is used up, so decoding starts afresh at the next one.
            appendByte(out, byte);
            ++at;
        }
        else if (isInvisibleFormat(c))
        {
            out += "\\u{";
            // Four digits suffice, as isInvisibleFormat accepts nothing above 0xFEFF: 0x200B gives
            // 2, 0, 0, B.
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
    // A character takes at least one byte, so this limit never cuts and the result needs no check.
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

// The one character kept beyond the limit tells the narrow overload to add the dots.
std::string quotedText(std::wstring_view wide, std::size_t maxCharacters)
{
    // Only the front is converted: a name may be megabytes long.
    return quotedText(widePathBytes(wide.substr(0, maxCharacters + 1)), maxCharacters);
}

std::wstring quotedWide(std::wstring_view wide, std::size_t maxCharacters)
{
    return utf8ToWide(quotedText(wide, maxCharacters));
}
