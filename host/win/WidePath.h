#pragma once
#include <filesystem>
#include <string>
#include <string_view>

// The one way between the host's wide file names and std::filesystem. This platform's file names
// are bytes, read as UTF-8; the library's own wide conversion goes through the C++ "C" locale and
// throws on any character beyond ASCII, so it is never used for a path.

// The path named by `wide`, encoded as UTF-8 (characters that cannot be encoded become U+FFFD).
std::filesystem::path widePath(std::wstring_view wide);
// The wide text of `path`, read as UTF-8 (bytes that are not UTF-8 become U+FFFD).
std::wstring pathWide(const std::filesystem::path& path);
