#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/win/WinTypes.h"

// Text rules of the registry file: how names compare, how text is quoted, and how the UTF-16LE
// data of text values relates to the file's UTF-8.

// The form in which key and value names compare: Windows compares them without regard to case.
std::wstring foldRegName(std::wstring_view name);

// True when `bytes` is well-formed UTF-8 without NUL characters, i.e. fit to be a line of the file.
bool isRegFileText(std::string_view bytes);

// `text` in double quotes with backslash and quote escaped, as UTF-8.
std::string quoteRegText(std::wstring_view text);

// True when `text` can stand in a quoted name or string of the file and be read back unchanged:
// no control character other than tab, nothing that is not a Unicode scalar value.
bool isQuotableRegText(std::wstring_view text);

// UTF-16LE bytes of `text`, with a terminating NUL unit when `terminator` is set.
std::vector<BYTE> utf16leBytes(std::wstring_view text, bool terminator);

// The text of REG_SZ data when the data is exactly whole UTF-16LE units of quotable text followed
// by one terminator, so that writing it as "text" loses nothing; nullopt otherwise.
std::optional<std::wstring> quotableRegSzText(const std::vector<BYTE>& data);
