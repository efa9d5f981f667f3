#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Text from a drawing or a setting shown in a message or a listing. Such text may hold anything:
// terminal escape codes, line breaks, bytes that are no UTF-8, or 70,000 characters. Every
// message shows it through these two functions, so that it can neither garble nor flood a
// terminal or a log.

// The characters that show a text unchanged are kept (UTF-8 beyond ASCII included); control
// characters (C0 and DEL) become \xNN, bytes that are no UTF-8 \xNN each, and invisible format
// characters (C1 controls, direction overrides, zero-width marks) \u{XXXX}. Nothing is cut.
std::string escapedText(std::string_view utf8);
std::string escapedText(std::wstring_view wide);

// `text` escaped as above, `"` and `\` with a backslash in front, and shown in double quotes; of
// a text longer than `maxCharacters` only the first ones are shown, followed by "..." inside the
// quotes.
inline constexpr std::size_t kQuotedCharacters = 40;
std::string quotedText(std::string_view utf8, std::size_t maxCharacters = kQuotedCharacters);
std::string quotedText(std::wstring_view wide, std::size_t maxCharacters = kQuotedCharacters);
// The same as wide text, for messages that are built wide.
std::wstring quotedWide(std::wstring_view wide, std::size_t maxCharacters = kQuotedCharacters);
