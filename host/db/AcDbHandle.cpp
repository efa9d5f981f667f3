#include "host/db/AcDbHandle.h"

#include <cwchar>

namespace
{
template <typename Char> bool parseHex(std::basic_string_view<Char> text, AcDbHandle& handle)
{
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
        value = value << 4 | digit;
    }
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

bool AcDbHandle::getIntoAsciiBuffer(wchar_t* buffer, std::size_t length) const
{
    if (buffer == nullptr)
        return false;
    const std::wstring digits = text();
    if (digits.size() + 1 > length)
    {
        if (length > 0)
            buffer[0] = L'\0';
        return false;
    }
    std::wmemcpy(buffer, digits.c_str(), digits.size() + 1);
    return true;
}

std::wstring AcDbHandle::text() const
{
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    wchar_t reversed[16];
    std::size_t count = 0;
    std::uint64_t rest = m_value;
    do
    {
        reversed[count++] = kDigits[rest & 0xF];
        rest >>= 4;
    } while (rest != 0);
    std::wstring result;
    while (count > 0)
        result.push_back(reversed[--count]);
    return result;
}

bool AcDbHandle::tryParse(std::wstring_view text, AcDbHandle& handle)
{
    return parseHex(text, handle);
}

bool AcDbHandle::tryParse(std::string_view text, AcDbHandle& handle)
{
    return parseHex(text, handle);
}
