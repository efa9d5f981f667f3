#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/rx/Adesk.h"

// The 64-bit number that names an object for the life of its drawing. 0 is the null handle.
// As text it is uppercase hexadecimal without leading zeros ("1F", the null handle "0").
class AcDbHandle
{
  public:
    // Characters getIntoAsciiBuffer needs: 16 digits and the terminating zero.
    static constexpr std::size_t kStrSiz = 17;

    constexpr AcDbHandle() = default;
    constexpr AcDbHandle(std::uint64_t value) : m_value(value) {}
    AcDbHandle(Adesk::UInt32 low, Adesk::UInt32 high)
        : m_value(static_cast<std::uint64_t>(high) << 32 | low)
    {
    }
    // Parses hexadecimal text; anything tryParse rejects gives the null handle.
    explicit AcDbHandle(const wchar_t* hexText);

    bool isNull() const { return m_value == 0; }
    void setNull() { m_value = 0; }
    std::uint64_t value() const { return m_value; }
    Adesk::UInt32 low() const { return static_cast<Adesk::UInt32>(m_value); }
    Adesk::UInt32 high() const { return static_cast<Adesk::UInt32>(m_value >> 32); }

    // Writes the text with its terminating zero; `buffer` must hold kStrSiz characters.
    void getIntoAsciiBuffer(wchar_t* buffer) const;
    // As above into a buffer of `length` characters; false (and an empty text when length > 0) when
    // the text does not fit.
    bool getIntoAsciiBuffer(wchar_t* buffer, std::size_t length) const;
    std::wstring text() const;

    // One to sixteen hexadecimal digits, either case, nothing else (no blanks, no sign, no prefix).
    static bool tryParse(std::wstring_view text, AcDbHandle& handle);
    static bool tryParse(std::string_view text, AcDbHandle& handle);

    AcDbHandle& operator++()
    {
        ++m_value;
        return *this;
    }
    AcDbHandle operator+(std::uint64_t n) const { return AcDbHandle(m_value + n); }
    auto operator<=>(const AcDbHandle&) const = default;

  private:
    std::uint64_t m_value = 0;
};
