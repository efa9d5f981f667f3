#pragma once
#include <string>
#include <string_view>

// The names drawings give their code page ($DWGCODEPAGE: "ANSI_1252", "dos932", ...) and the
// iconv names of those encodings.

// The iconv name for a code page name, compared without regard to case and padding blanks
// ("ANSI_1252" → "CP1252", "DOS850" → "CP850", "ANSI_936" → "GBK"); empty when unknown.
std::string dxfCodePageCharset(std::string_view codePage);

// The iconv name for the code page of a \M+n escape (1 Japanese, 2 Traditional Chinese, 3 Korean,
// 4 Korean Johab, 5 Simplified Chinese); empty for any other digit.
std::string dxfMultiByteCharset(int n);
