/*
 * Picks one character set per drawing at construction and decodes each raw value in two passes.
 * The first pass turns the bytes into wide characters, the second replaces the escapes found in
 * that wide text. Converters for \M+n escapes are opened on demand and kept in the decoder, so
 * even the const decode() changes shared state.
 */
#include "host/dxf/DxfTextDecoder.h"

#include "host/dxf/DxfCodePage.h"
#include "host/dxf/DxfNumberParser.h"

namespace
{
constexpr wchar_t kReplacement = 0xFFFD;
constexpr int kFirstUnicodeRelease = 1021;

int hexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    return -1;
}

// The four hexadecimal digits at `at`, or -1.
long hex4(std::wstring_view text, std::size_t at)
{
    if (at + 4 > text.size())
        return -1;
    long value = 0;
    for (std::size_t i = at; i < at + 4; ++i)
    {
        const int digit = hexDigit(text[i]);
        if (digit < 0)
            return -1;
        value = value << 4 | digit;
    }
    // Four digits give 0 to 0xFFFF, so -1 cannot be mistaken for a value.
    return value;
}

// The character of a \U+XXXX escape at `at`, or -1.
long unicodeEscape(std::wstring_view text, std::size_t at)
{
    if (text.substr(at, 3) != L"\\U+")
        return -1;
    return hex4(text, at + 3);
}

bool isHighSurrogate(long c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(long c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}
} // namespace

DxfTextDecoder::DxfTextDecoder(std::string_view acadVersion, std::string_view codePage)
{
    // CP1252 stays in force when the code page is missing or unknown; a UTF-8 release overrides
    // whatever code page is named.
    std::string charset = "CP1252";
    if (isUnicodeRelease(acadVersion))
        charset = "UTF-8";
    else if (!trimDxfBlanks(codePage).empty())
    {
        const std::string known = dxfCodePageCharset(codePage);
        if (known.empty())
            m_warning = "unknown code page \"" + std::string(trimDxfBlanks(codePage)) +
                        "\"; text is read as ANSI_1252";
        else
            charset = known;
    }
    m_charset = std::make_unique<DxfCharset>(charset);
    // A known name is not enough, since its converter may still be unavailable; m_charset has to
    // be usable before decode() runs.
    if (!m_charset->available())
    {
        m_warning = "code page \"" + std::string(trimDxfBlanks(codePage)) +
                    "\" is not available; text is read as ANSI_1252";
        m_charset = std::make_unique<DxfCharset>("CP1252");
    }
}

DxfTextDecoder::~DxfTextDecoder() = default;

bool DxfTextDecoder::isUnicodeRelease(std::string_view acadVersion)
{
    const std::string_view version = trimDxfBlanks(acadVersion);
    if (version.size() < 3 || version.substr(0, 2) != "AC")
        return false;
    const DxfParsed<std::int64_t> number = parseDxfInteger(version.substr(2));
    // exact() turns down a partly numeric version such as "AC10x1".
    return number.exact() && number.value >= kFirstUnicodeRelease;
}

std::wstring DxfTextDecoder::decode(std::string_view raw) const
{
    std::wstring text;
    text.reserve(raw.size());
    m_charset->decode(raw, text);
    // Both escape forms begin with a backslash, so text without one needs no second pass.
    if (text.find(L'\\') == std::wstring::npos)
        return text;
    return resolveEscapes(text);
}

const DxfCharset& DxfTextDecoder::multiByteCharset(int n) const
{
    // n must be 1 to 5, which resolveEscapes checks before it calls.
    std::unique_ptr<DxfCharset>& charset = m_multiByte[n - 1];
    if (!charset)
        charset = std::make_unique<DxfCharset>(dxfMultiByteCharset(n));
    return *charset;
}

// Escapes are resolved after the bytes are decoded: in a double-byte code page the second byte
// of a character may be 0x5C, a backslash only when read on its own.
std::wstring DxfTextDecoder::resolveEscapes(std::wstring_view text) const
{
    std::wstring out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size())
    {
        if (long c = unicodeEscape(text, i); c >= 0)
        {
            // Three characters of prefix and four digits. hex4 has checked that they exist, so i
            // is at most text.size(), which substr accepts.
            i += 7;
            if (const long low = unicodeEscape(text, i); isHighSurrogate(c) && isLowSurrogate(low))
            {
                // D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600, stored as one wchar_t,
                // which presumes a 32-bit wchar_t.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 7;
            }
            // A high surrogate without its partner becomes U+FFFD alone; the escape after it is
            // read on the next pass of the loop.
            const bool valid = c != 0 && !isHighSurrogate(c) && !isLowSurrogate(c);
            out += valid ? static_cast<wchar_t>(c) : kReplacement;
            continue;
        }
        if (text.substr(i, 3) == L"\\M+" && i + 3 < text.size() && text[i + 3] >= L'1' &&
            text[i + 3] <= L'5')
        {
            if (const long code = hex4(text, i + 4); code >= 0)
            {
                std::string bytes;
                // \M+18341 gives the bytes 83 41; a code up to 0xFF gives a single byte.
                if (code > 0xFF)
                    bytes += static_cast<char>(code >> 8);
                bytes += static_cast<char>(code & 0xFF);
                multiByteCharset(static_cast<int>(text[i + 3] - L'0')).decode(bytes, out);
                i += 8;
                continue;
            }
        }
        // An incomplete escape lands here too: its backslash is copied and the characters after it
        // follow one by one.
        out += text[i];
        ++i;
    }
    return out;
}
