/*
 * Packs a text into one byte per character or into whole wchar_t units. Assignment from a view
 * chooses the width; at() hides it from str() and equals().
 */
#include "model/CCompactText.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

CCompactText::CCompactText(const CCompactText& other)
{
    *this = other;
}

CCompactText& CCompactText::operator=(const CCompactText& other)
{
    // Unpacks and packs again; the temporary string lives until the assignment is done.
    if (this != &other)
        *this = std::wstring_view(other.str());
    return *this;
}

CCompactText& CCompactText::operator=(std::wstring_view text)
{
    if (text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("CCompactText: text too long");
    // The cast makes a negative wchar_t large, so it counts as wide.
    const bool wide = std::any_of(text.begin(), text.end(),
                                  [](wchar_t c) { return static_cast<std::uint32_t>(c) >= 0x80; });
    const std::size_t unit = wide ? sizeof(wchar_t) : 1;
    std::unique_ptr<std::byte[]> bytes;
    if (!text.empty())
    {
        bytes = std::make_unique_for_overwrite<std::byte[]>(text.size() * unit);
        if (wide)
            std::memcpy(bytes.get(), text.data(), text.size() * unit);
        else
            for (std::size_t i = 0; i < text.size(); ++i)
                bytes[i] = static_cast<std::byte>(text[i]);
    }
    // Members change only after the allocation succeeded, so an exception leaves the old text
    // intact.
    m_bytes = std::move(bytes);
    m_length = static_cast<std::uint32_t>(text.size());
    m_wide = wide;
    return *this;
}

// `i` must be below m_length; nothing checks it here.
char32_t CCompactText::at(std::size_t i) const
{
    if (!m_wide)
        return static_cast<char32_t>(m_bytes[i]);
    wchar_t unit;
    // Copying avoids reading the byte block through a wchar_t pointer.
    std::memcpy(&unit, m_bytes.get() + i * sizeof(wchar_t), sizeof(wchar_t));
    return static_cast<char32_t>(unit);
}

std::wstring CCompactText::str() const
{
    std::wstring text(m_length, L'\0');
    for (std::size_t i = 0; i < m_length; ++i)
        text[i] = static_cast<wchar_t>(at(i));
    return text;
}

bool CCompactText::equals(std::wstring_view text) const
{
    // Equal lengths keep at() in range below.
    if (text.size() != m_length)
        return false;
    for (std::size_t i = 0; i < m_length; ++i)
        if (static_cast<char32_t>(text[i]) != at(i))
            return false;
    return true;
}
