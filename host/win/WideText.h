#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Conversions between the host's wide text (wchar_t, UTF-32 on this platform) and the encodings
// it meets at its edges. Invalid input never fails: a malformed UTF-8 sequence, a lone surrogate or
// a value beyond U+10FFFF becomes U+FFFD.

std::wstring utf8ToWide(std::string_view utf8);
// The length (1 to 4) of the well-formed UTF-8 sequence at `at` in `text`, with its code point in
// `c`; 0 when there is none there (a stray or missing continuation byte, an overlong form, a
// surrogate or a value beyond U+10FFFF). The decoders of paths and messages share it.
std::size_t utf8SequenceAt(std::string_view text, std::size_t at, char32_t& c);
std::string wideToUtf8(std::wstring_view wide);

// The allocation-free forms of wideToUtf8, for writers that keep a buffer of their own.
// The most bytes one wide character becomes in UTF-8.
inline constexpr std::size_t kMaxUtf8BytesPerWide = 4;
// Writes the UTF-8 of `wide` at `out`, which has room for kMaxUtf8BytesPerWide bytes per
// character, and returns the end of what it wrote.
char* encodeWideToUtf8(std::wstring_view wide, char* out);
// Appends the UTF-8 of `wide` to `out`; allocates only when `out` has to grow.
void appendWideToUtf8(std::string& out, std::wstring_view wide);

// UTF-16 code units, as the Windows registry and file formats count text.
std::u16string wideToUtf16(std::wstring_view wide);
std::wstring utf16ToWide(std::u16string_view utf16);

// Printf-style wide formats of the host treat %s and %c as wide, as the Windows run-time does;
// this platform's wide printf treats them as narrow. Rewrites a host format for vswprintf.
std::wstring hostFormatToPlatform(std::wstring_view hostFormat);
