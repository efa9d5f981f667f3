#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "host/dxf/DxfCharset.h"

// Turns the raw bytes of a drawing's string values into wide text. Files of release 2007 (AC1021)
// and later are UTF-8; older ones are in the code page their header names. In every release the
// escapes \U+XXXX (a Unicode character) and \M+nXXXX (a two-byte character of an Asian code page:
// n = 1 Japanese, 2 Traditional Chinese, 3 Korean, 4 Johab, 5 Simplified Chinese) are resolved.
// Decoding never fails: bytes that are no character become U+FFFD.
//
// Holds iconv converters: use one decoder from one thread at a time.
class DxfTextDecoder
{
  public:
    // Chooses the encoding from the drawing's $ACADVER and $DWGCODEPAGE values, either empty
    // when the header lacks it. A missing code page means CP1252; an unknown one too, with a
    // warning().
    DxfTextDecoder(std::string_view acadVersion, std::string_view codePage);
    ~DxfTextDecoder();
    DxfTextDecoder(const DxfTextDecoder&) = delete;
    DxfTextDecoder& operator=(const DxfTextDecoder&) = delete;

    // The text of a raw value.
    std::wstring decode(std::string_view raw) const;

    // The iconv name of the encoding used: "UTF-8", "CP1252", "CP932", ...
    const std::string& charset() const { return m_charset->name(); }
    // Empty, or why the code page the drawing names is not used, for the caller to report.
    const std::string& warning() const { return m_warning; }

    // True for a release whose files are UTF-8: "AC1021" and later.
    static bool isUnicodeRelease(std::string_view acadVersion);

  private:
    std::wstring resolveEscapes(std::wstring_view text) const;
    const DxfCharset& multiByteCharset(int n) const;

    std::unique_ptr<DxfCharset> m_charset;
    mutable std::unique_ptr<DxfCharset> m_multiByte[5]; // opened on first use of \M+n
    std::string m_warning;
};
