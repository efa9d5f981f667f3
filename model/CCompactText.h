#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// A wide text kept in as little memory as it needs: one byte a character when every character is
// ASCII (entity names almost always are), four otherwise, in one heap block of exactly its size.
// A million-entity drawing holds a million entity names; as wide strings with room to grow they
// were a sixth of the export's peak memory. Read it back whole with str().
class CCompactText
{
  public:
    CCompactText() = default;
    CCompactText(const CCompactText& other);
    CCompactText& operator=(const CCompactText& other);
    CCompactText(CCompactText&&) noexcept = default;
    CCompactText& operator=(CCompactText&&) noexcept = default;
    CCompactText& operator=(std::wstring_view text);

    std::wstring str() const;
    bool empty() const { return m_length == 0; }
    std::size_t size() const { return m_length; }

    friend bool operator==(const CCompactText& a, std::wstring_view b) { return a.equals(b); }
    friend bool operator==(const CCompactText& a, const wchar_t* b) { return a.equals(b); }
    friend bool operator==(const CCompactText& a, const CCompactText& b)
    {
        return a.equals(b.str());
    }

  private:
    bool equals(std::wstring_view text) const;
    char32_t at(std::size_t i) const;

    std::unique_ptr<std::byte[]> m_bytes; // m_length units of 1 byte (narrow) or of 4 bytes
    std::uint32_t m_length = 0;
    bool m_wide = false;
};
