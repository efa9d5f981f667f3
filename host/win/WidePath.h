#pragma once
#include <filesystem>
#include <string>
#include <string_view>

// The one way between the host's wide file names and the file system. This platform's file names
// are bytes, mostly UTF-8 but not always (a Latin-1 "\xE4" from an old archive): a name's bytes
// that are no UTF-8 are kept in its wide text one by one as the characters U+DC80 to U+DCFF (a
// lone low surrogate, which no UTF-8 text decodes to), so that every name the user gives reaches
// the file system byte for byte. The library's own wide conversion goes through the C++ "C"
// locale and throws on any character beyond ASCII, so it is never used for a path.

// The wide text of the file name `bytes`: UTF-8 decoded, each byte that is no UTF-8 kept as above.
std::wstring pathBytesToWide(std::string_view bytes);
// The bytes of the wide file name `wide`: UTF-8, the kept bytes as they were (other characters
// that cannot be encoded become U+FFFD).
std::string widePathBytes(std::wstring_view wide);
// `wide` for a message: UTF-8, each kept byte shown as "\xE4".
std::string widePathShown(std::wstring_view wide);

// The path named by `wide` (widePathBytes).
std::filesystem::path widePath(std::wstring_view wide);
// The wide text of `path` (pathBytesToWide).
std::wstring pathWide(const std::filesystem::path& path);
