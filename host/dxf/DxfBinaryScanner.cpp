/*
 * Walks the bytes with one cursor, m_pos, which starts past the sentinel and only moves forward.
 * For each tag next() reads the code, lets the tag derive the value type from it, and reads a
 * value of that form; the code width is settled once, in the constructor. m_stop follows the end
 * of the last whole tag, and damage goes through fail(), which ends the scan for good. Values are
 * views into the input, so the bytes must outlive the tags.
 */
#include "host/dxf/DxfBinaryScanner.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace
{
// Folds from the last byte to the first, so the result does not depend on the machine's byte
// order: 70 11 (hex) gives 0x1170, which is 4464. The view may hold at most eight bytes.
std::uint64_t littleEndian(std::string_view bytes)
{
    std::uint64_t value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

// Sign-extends the low `bytes` bytes of `value`.
std::int64_t signedValue(std::uint64_t value, std::size_t bytes)
{
    if (bytes >= 8)
        return static_cast<std::int64_t>(value);
    const unsigned bits = static_cast<unsigned>(bytes * 8);
    const std::uint64_t sign = std::uint64_t{1} << (bits - 1);
    // Flipping the sign bit and subtracting it again turns the upper half of the range negative:
    // for two bytes, 0xFFFD becomes 0x7FFD, and less 0x8000 that is -3. `bytes` must be at least
    // 1, or the shift above would wrap.
    return static_cast<std::int64_t>((value ^ sign) - sign);
}

std::size_t integerSize(DxfTag::ValueType type)
{
    switch (type)
    {
    case DxfTag::kInt16:
        return 2;
    case DxfTag::kInt32:
        return 4;
    case DxfTag::kInt64:
        return 8;
    case DxfTag::kBool:
        return 1;
    default:
        return 0;
    }
}

// The first tag is 0 SECTION (or a 999 comment). With two-byte codes its second byte is zero
// (or the high byte of 999); with one-byte codes it is the first letter of the value, and 999
// needs the 255 escape.
bool detectShortCodes(std::string_view bytes, std::size_t at)
{
    if (bytes.size() < at + 2)
        return false;
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    if (first == 0xFF)
        return true;
    // 999 is stored as E7 03, so its second byte is not zero and it needs a test of its own.
    // One-byte codes begin 00 53 ("S") and fall through to true.
    if (second == 0 || (first | second << 8) == 999)
        return false;
    return true;
}
} // namespace

DxfBinaryScanner::DxfBinaryScanner(std::string_view bytes)
    : m_bytes(bytes), m_pos(kSentinel.size()), m_stop(kSentinel.size()),
      m_shortCodes(detectShortCodes(bytes, kSentinel.size())), m_done(false)
{
}

bool DxfBinaryScanner::take(std::size_t count, std::string_view& bytes)
{
    // The subtraction cannot wrap, because next() returns early once m_pos has reached the end and
    // no read moves past it. On failure neither the cursor nor `bytes` changes.
    if (m_bytes.size() - m_pos < count)
        return false;
    bytes = m_bytes.substr(m_pos, count);
    m_pos += count;
    return true;
}

bool DxfBinaryScanner::readCode(int& code)
{
    std::string_view bytes;
    if (m_shortCodes)
    {
        if (!take(1, bytes))
            return false;
        code = static_cast<unsigned char>(bytes[0]);
        // 255 announces a two-byte code: FF E9 03 yields 0x03E9, which is 1001.
        if (code != 0xFF)
            return true;
    }
    if (!take(2, bytes))
        return false;
    code = static_cast<int>(littleEndian(bytes));
    return true;
}

bool DxfBinaryScanner::readValue(DxfTag& tag)
{
    const DxfTag::ValueType type = tag.type();
    switch (type)
    {
    case DxfTag::kString:
    case DxfTag::kHandle:
    {
        // An empty string finds its zero at once and has length 0. A code that ends the file
        // leaves nothing to search and fails like a missing terminator.
        const void* zero = std::memchr(m_bytes.data() + m_pos, '\0', m_bytes.size() - m_pos);
        if (zero == nullptr)
            return false;
        const auto length =
            static_cast<std::size_t>(static_cast<const char*>(zero) - (m_bytes.data() + m_pos));
        tag.value = m_bytes.substr(m_pos, length);
        m_pos += length + 1;
        return true;
    }
    case DxfTag::kDouble:
    {
        if (!take(8, tag.value))
            return false;
        const std::uint64_t bits = littleEndian(tag.value);
        std::memcpy(&tag.real, &bits, sizeof tag.real);
        return true;
    }
    case DxfTag::kBinary:
    {
        std::string_view length;
        // The cast keeps lengths from 128 to 255 from turning negative where char is signed. A
        // zero length gives an empty chunk.
        return take(1, length) && take(static_cast<unsigned char>(length[0]), tag.value);
    }
    case DxfTag::kInt16:
    case DxfTag::kInt32:
    case DxfTag::kInt64:
    case DxfTag::kBool:
    {
        const std::size_t size = integerSize(type);
        if (!take(size, tag.value))
            return false;
        tag.integer = signedValue(littleEndian(tag.value), size);
        return true;
    }
    case DxfTag::kUnknown:
        break;
    }
    return false;
}

void DxfBinaryScanner::fail(DxfIssues& issues, std::size_t tagBegin, std::string message)
{
    issues.error({tagBegin, 0}, std::move(message));
    // The scan stops at the tag's first byte, so a half-read tag belongs to the unread rest.
    m_stop = tagBegin;
    m_done = true;
}

bool DxfBinaryScanner::next(DxfTag& tag, DxfIssues& issues)
{
    if (m_done || m_pos >= m_bytes.size())
    {
        m_done = true;
        return false;
    }
    const std::size_t begin = m_pos;
    int code = 0;
    if (!readCode(code))
    {
        fail(issues, begin, "the file ends inside a group code");
        return false;
    }
    // Clears what the caller's tag held from the call before, since readValue sets only the fields
    // its type needs.
    tag = DxfTag{};
    tag.code = code;
    tag.binary = true;
    if (tag.type() == DxfTag::kUnknown)
    {
        fail(issues, begin,
             "unknown group code " + std::to_string(code) + "; the rest of the file is not read");
        return false;
    }
    if (!readValue(tag))
    {
        fail(issues, begin, "the file ends inside the value of group code " + std::to_string(code));
        return false;
    }
    tag.span = {begin, m_pos};
    m_stop = m_pos;
    m_done = tag.is("EOF");
    return true;
}
