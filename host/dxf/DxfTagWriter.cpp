/*
 * Writes groups in the same style as an existing DXF source, so that new tags fit among the old
 * ones. The constructor reads the style from the first bytes: binary or ASCII, width of the codes,
 * line ending and padding. Every group is then appended to m_out as a code followed by its value,
 * and the two must stay together in that order. Text passes through encode(), while word() takes
 * text that is ready to be written.
 */
#include "host/dxf/DxfTagWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "host/db/AdsCodes.h"
#include "host/dxf/DxfBinaryScanner.h"
#include "host/win/WideText.h"

namespace
{
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
} // namespace

DxfTagWriter::DxfTagWriter(std::string_view bytes, DxfTagReader::Format format, bool unicodeText)
    : m_binary(format == DxfTagReader::kBinary), m_unicode(unicodeText)
{
    if (m_binary)
    {
        // After the sentinel comes 0 SECTION: with two-byte codes its second byte is zero.
        // A first 999 comment is E7 03 with two-byte codes and FF E7 03 with one-byte codes.
        const std::size_t at = DxfBinaryScanner::kSentinel.size();
        // E7 03 is 999 with the low byte first. Without this test its nonzero second byte would
        // pass for a sign of one-byte codes.
        const bool longComment =
            bytes.size() > at + 1 && bytes[at] == '\xE7' && bytes[at + 1] == '\x03';
        // A source too short to tell gets two-byte codes.
        m_shortCodes = bytes.size() > at + 1 && bytes[at + 1] != '\0' && !longComment;
        return;
    }
    // The mark has to be stepped over, or the test for padding would look at its first byte
    // instead of the first code.
    std::size_t start =
        bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
    // The first line alone decides the ending for all lines written.
    const std::size_t lf = bytes.find('\n', start);
    if (lf != std::string_view::npos && lf > start && bytes[lf - 1] == '\r')
        m_lineEnd = "\r\n";
    m_padded = start < bytes.size() && (bytes[start] == ' ' || bytes[start] == '\t');
}

std::string DxfTagWriter::hex(std::uint64_t value)
{
    // Sixteen digits hold any 64-bit value, and to_chars adds no terminating zero, so the end
    // comes from result.ptr.
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, 16);
    std::string out(digits, result.ptr);
    // to_chars gives lower case digits; handles are written in upper case, 1F and not 1f.
    for (char& c : out)
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Writes the low byte first whatever the machine's own order: 0x0102 in two bytes gives 02 01.
// Negative numbers arrive as two's complement, so -1 gives FF FF.
void DxfTagWriter::little(std::uint64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        m_out += static_cast<char>(value >> (8 * i) & 0xFF);
}

void DxfTagWriter::code(int code)
{
    if (m_binary)
    {
        // With one-byte codes the byte FF announces a two-byte code, so 255 itself cannot be
        // written short. Code 1000 becomes FF E8 03.
        if (m_shortCodes && code < 255)
            m_out += static_cast<char>(code);
        else
        {
            if (m_shortCodes)
                m_out += '\xFF';
            little(static_cast<std::uint64_t>(code), 2);
        }
        return;
    }
    const std::string digits = std::to_string(code);
    // Codes are right-aligned to three places: two blanks before 0, one before 10, none before
    // 100.
    if (m_padded && digits.size() < 3)
        m_out.append(3 - digits.size(), ' ');
    m_out += digits;
    m_out += m_lineEnd;
}

// Ends the value with a zero or a line ending and changes nothing in it, so the bytes must contain
// neither. Binary numbers and chunks do not come through here, as their length is known without an
// end mark.
void DxfTagWriter::value(std::string_view bytes)
{
    m_out += bytes;
    if (m_binary)
        m_out += '\0';
    else
        m_out += m_lineEnd;
}

// A value is one line: control characters (a line feed would end it, a zero end a binary
// string) go out as escapes in every release, as does everything beyond ASCII before 2007.
std::string DxfTagWriter::encode(std::wstring_view text) const
{
    std::string out;
    const auto escape = [&out](std::uint32_t unit)
    {
        // Room for the seven characters of one escape and the terminating zero; the mask keeps it
        // to four digits.
        char digits[8];
        std::snprintf(digits, sizeof digits, "\\U+%04X", unit & 0xFFFF);
        out += digits;
    };
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // A wide character may be 16 or 32 bits, depending on the platform, so values beyond
        // 0xFFFF can turn up here. Above 0x10FFFF there is no character, and FFFD is written in
        // its place when escaping.
        const auto u = static_cast<std::uint32_t>(text[i]);
        if (u >= 0x20 && u < 0x7F)
            out += static_cast<char>(u);
        else if (u < 0x20 || u == 0x7F)
            escape(u);
        else if (m_unicode)
            out += wideToUtf8(text.substr(i, 1));
        else if (u > 0xFFFF && u <= 0x10FFFF)
        {
            // Beyond the first plane: a pair of surrogates in two escapes.
            escape(0xD800 + ((u - 0x10000) >> 10));
            // For U+1F600 the rest is 0xF600: its upper bits give D83D and its lower ten bits
            // DE00.
            escape(0xDC00 + ((u - 0x10000) & 0x3FF));
        }
        else
            escape(u > 0x10FFFF ? 0xFFFD : u);
    }
    return out;
}

DxfTagWriter& DxfTagWriter::text(int groupCode, std::wstring_view text)
{
    code(groupCode);
    value(encode(text));
    return *this;
}

DxfTagWriter& DxfTagWriter::word(int groupCode, std::string_view text)
{
    code(groupCode);
    value(text);
    return *this;
}

DxfTagWriter& DxfTagWriter::real(int groupCode, double number)
{
    // Infinities and NaN become zero before either form is written, since their text would be no
    // number to a reader.
    if (!std::isfinite(number))
        number = 0.0;
    code(groupCode);
    if (m_binary)
    {
        // The bits are copied unchanged, so a binary file gets the exact double.
        std::uint64_t bits = 0;
        std::memcpy(&bits, &number, sizeof bits);
        little(bits, 8);
        return *this;
    }
    char digits[32];
    // Without a format argument to_chars writes the shortest text that reads back as the same
    // double.
    const auto result = std::to_chars(digits, digits + sizeof digits, number);
    std::string text(digits, result.ptr);
    // Keeps a whole number recognisable as a real: 5 goes out as 5.0, while 0.5 and 1e+20 stay as
    // they are.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    value(text);
    return *this;
}

DxfTagWriter& DxfTagWriter::integer(int groupCode, std::int64_t number)
{
    code(groupCode);
    if (m_binary)
    {
        // A binary reader takes the width from the group code, so the width written must follow
        // the same table or every later tag would be misread. Codes of type kInt64 take the eight
        // bytes of the default.
        switch (DxfTag::valueType(groupCode))
        {
        case DxfTag::kInt16:
            little(static_cast<std::uint64_t>(number), 2);
            return *this;
        case DxfTag::kInt32:
            little(static_cast<std::uint64_t>(number), 4);
            return *this;
        case DxfTag::kBool:
            little(static_cast<std::uint64_t>(number), 1);
            return *this;
        default:
            little(static_cast<std::uint64_t>(number), 8);
            return *this;
        }
    }
    value(std::to_string(number));
    return *this;
}

DxfTagWriter& DxfTagWriter::handle(int groupCode, std::uint64_t number)
{
    // Handles are hexadecimal text in both forms, so no binary branch is needed.
    return word(groupCode, hex(number));
}

DxfTagWriter& DxfTagWriter::chunk(int groupCode, const std::vector<unsigned char>& bytes)
{
    code(groupCode);
    if (m_binary)
    {
        // The length goes into a single byte; chunks() keeps to that by splitting its data first.
        m_out += static_cast<char>(bytes.size());
        m_out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return *this;
    }
    std::string text;
    for (unsigned char byte : bytes)
    {
        // Two digits per byte, the high half first: 0x7A becomes 7A.
        text += "0123456789ABCDEF"[byte >> 4];
        text += "0123456789ABCDEF"[byte & 0xF];
    }
    value(text);
    return *this;
}

// A group holds at most kMaxChunk bytes; longer data goes out in several groups, as the
// drawing format has it.
void DxfTagWriter::chunks(const std::vector<unsigned char>& bytes)
{
    std::size_t at = 0;
    // The test comes last so that empty data still yields one empty group. Data one byte longer
    // than kMaxChunk gives a full group and one of a single byte; an exact multiple leaves no
    // empty group at the end.
    do
    {
        const std::size_t size = std::min(kMaxChunk, bytes.size() - at);
        chunk(AcDb::kDxfXdBinaryChunk,
              std::vector<unsigned char>(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                         bytes.begin() + static_cast<std::ptrdiff_t>(at + size)));
        at += size;
    } while (at < bytes.size());
}

DxfTagWriter& DxfTagWriter::xdata(const AcDbXDataGroup& group)
{
    // The application name goes first, as the items after it belong to that name until the next
    // one.
    text(AcDb::kDxfRegAppName, group.appName);
    for (const AcDbXDataItem& item : group.items)
    {
        const int itemCode = item.code;
        if (itemCode == AcDb::kDxfXdAsciiString || itemCode == AcDb::kDxfXdLayerName)
            text(itemCode, item.text);
        else if (itemCode == AcDb::kDxfXdControlString || itemCode == AcDb::kDxfXdHandle)
            text(itemCode, item.text);
        else if (itemCode == AcDb::kDxfXdBinaryChunk)
            chunks(item.binary);
        else if (itemCode >= AcDb::kDxfXdXCoord && itemCode <= AcDb::kDxfXdWorldXDir)
        {
            // A point is one item but three groups, with y and z at the code plus 10 and plus 20:
            // 1010 is followed by 1020 and 1030.
            real(itemCode, item.point[0]);
            real(itemCode + 10, item.point[1]);
            real(itemCode + 20, item.point[2]);
        }
        else if (itemCode >= AcDb::kDxfXdReal && itemCode <= AcDb::kDxfXdScale)
            real(itemCode, item.point[0]);
        else
            integer(itemCode, item.integer);
    }
    return *this;
}
