#pragma once
#include <string>
#include <string_view>

// A converter from one byte encoding of text to wide text, through iconv. Bytes that are no
// character in the encoding become U+FFFD; a converter never fails. An encoding iconv does not
// know is treated as Latin-1, so that every byte still becomes a character.
//
// A converter keeps iconv's state: use each from one thread at a time.
class DxfCharset
{
  public:
    // `iconvName` is a name iconv knows ("CP1252", "CP932", "UTF-8").
    explicit DxfCharset(const std::string& iconvName);
    ~DxfCharset();
    DxfCharset(const DxfCharset&) = delete;
    DxfCharset& operator=(const DxfCharset&) = delete;

    // True when iconv knows the encoding.
    bool available() const { return m_handle != nullptr || m_utf8; }
    const std::string& name() const { return m_name; }

    // Appends the characters of `bytes` to `out`.
    void decode(std::string_view bytes, std::wstring& out) const;

  private:
    std::string m_name;
    void* m_handle = nullptr; // iconv_t
    bool m_utf8 = false;
};
