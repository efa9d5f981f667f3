/*
 * Converts file names between bytes and wide text so that any byte sequence survives the round
 * trip. Bytes that do not decode are parked in a range of lone surrogates, and encode, shared by
 * both output functions, picks them out again and leaves their form to the callback.
 */
#include "host/win/WidePath.h"

#include "host/win/WideText.h"

namespace
{
// Byte b (0x80 to 0xFF) that is no UTF-8 is kept as U+DC00 + b.
constexpr wchar_t kKeptByteBase = 0xDC00;

// The range starts at 0x80 because smaller bytes are ASCII and always decode.
bool isKeptByte(wchar_t c)
{
    return c >= kKeptByteBase + 0x80 && c <= kKeptByteBase + 0xFF;
}

template <typename KeptByte> std::string encode(std::wstring_view wide, KeptByte keptByte)
{
    std::string out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i)
    {
        if (isKeptByte(wide[i]))
            keptByte(out, static_cast<unsigned char>(wide[i] - kKeptByteBase));
        else
            appendWideToUtf8(out, wide.substr(i, 1));
    }
    return out;
}
} // namespace

std::wstring pathBytesToWide(std::string_view bytes)
{
    std::wstring out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();)
    {
        char32_t c = 0;
        const std::size_t length = utf8SequenceAt(bytes, at, c);
        // A surrogate written as UTF-8 is refused by utf8SequenceAt as well, so ED B3 A4 is kept
        // as three characters and not read as U+DCE4, which would come back as the single byte E4.
        if (length == 0)
        {
            out += static_cast<wchar_t>(kKeptByteBase + static_cast<unsigned char>(bytes[at]));
            ++at;
            continue;
        }
        out += static_cast<wchar_t>(c);
        at += length;
    }
    return out;
}

std::string widePathBytes(std::wstring_view wide)
{
    return encode(wide,
                  [](std::string& out, unsigned char byte) { out += static_cast<char>(byte); });
}

std::string widePathShown(std::wstring_view wide)
{
    return encode(wide,
                  [](std::string& out, unsigned char byte)
                  {
                      constexpr char kHex[] = "0123456789ABCDEF";
                      out += "\\x";
                      out += kHex[byte >> 4];
                      out += kHex[byte & 0xF];
                  });
}

std::filesystem::path widePath(std::wstring_view wide)
{
    return std::filesystem::path(widePathBytes(wide));
}

std::wstring pathWide(const std::filesystem::path& path)
{
    return pathBytesToWide(path.native());
}
