/*
 * Converts 64-bit handles to and from hexadecimal text. Wide and narrow input share one parsing
 * template, and both ways of writing text rely on hexDigits, which returns a length and adds no
 * terminating zero. Reading accepts either case and leading zeros, so "001f" is written back as
 * "1F".
 */
#include "host/db/AcDbHandle.h"

#include <cwchar>

namespace
{
template <typename Char> bool parseHex(std::basic_string_view<Char> text, AcDbHandle& handle)
{
    // Sixteen digits of four bits fill the 64-bit value exactly, so the shift below cannot push
    // out a digit. Leading zeros count towards the limit.
    if (text.empty() || text.size() > 16)
        return false;
    std::uint64_t value = 0;
    for (Char c : text)
    {
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else
            return false;
        // For "1F" the value goes from 1 to 1 * 16 + 15 = 31.
        value = value << 4 | digit;
    }
    // Assigned only after the whole text has parsed, so a failure leaves the caller's handle as it
    // was.
    handle = AcDbHandle(value);
    return true;
}
} // namespace

AcDbHandle::AcDbHandle(const wchar_t* hexText)
{
    if (hexText == nullptr || !tryParse(std::wstring_view(hexText), *this))
        m_value = 0;
}

void AcDbHandle::getIntoAsciiBuffer(wchar_t* buffer) const
{
    getIntoAsciiBuffer(buffer, kStrSiz);
}

namespace
{
// The upper-case hexadecimal digits of `value` without leading zeros (one digit for 0) at the
// start of `out`; their number.
std::size_t hexDigits(std::uint64_t value, wchar_t (&out)[16])
{
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    std::size_t count = 0;
    do
    {
        // Digits come out lowest first and fill the array from its end: 0x1F puts F at 15 and 1 at
        // 14.
        out[15 - count++] = kDigits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    // With more than eight digits the source and target ranges overlap, which wmemcpy does not
    // allow.
    std::wmemmove(out, out + 16 - count, count);
    return count;
}
} // namespace

bool AcDbHandle::getIntoAsciiBuffer(wchar_t* buffer, std::size_t length) const
{
    if (buffer == nullptr)
        return false;
    // Written in place: entity names are made from handles a million times in an export.
    wchar_t digits[16];
    const std::size_t count = hexDigits(m_value, digits);
    if (count + 1 > length)
    {
        if (length > 0)
            buffer[0] = L'\0';
        return false;
    }
    std::wmemcpy(buffer, digits, count);
    buffer[count] = L'\0';
    return true;
}

std::wstring AcDbHandle::text() const
{
    wchar_t digits[16];
    return std::wstring(digits, hexDigits(m_value, digits));
}

bool AcDbHandle::tryParse(std::wstring_view text, AcDbHandle& handle)
{
    return parseHex(text, handle);
}

bool AcDbHandle::tryParse(std::string_view text, AcDbHandle& handle)
{
    return parseHex(text, handle);
}
