#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "host/win/RegFileValue.h"

// The line layer of the registry file: physical lines as they stand in the file, and the entries
// (logical lines: a key line, a value with its continued hex lines, a comment...) read from them.
// Reading never fails: what cannot be read becomes an unreadable entry and a fault.

inline constexpr std::string_view kRegFileHeader = "Windows Registry Editor Version 5.00";

// One physical line: its text and its line ending ("\n", "\r\n", or "" for a last line without).
struct RegFileLine
{
    std::string text;
    std::string ending;
};

// A place the file cannot be read. `line` counts from 1.
struct RegFileFault
{
    size_t line = 0;
    std::string what;
};

enum class RegFileEntryKind
{
    kBlank,
    kComment,
    kHeader, // the first line, "Windows Registry Editor Version 5.00" (or "REGEDIT4")
    kKey,        // [ROOT\path]
    kDeletedKey, // [-ROOT\path]
    kValue,        // "name"=data or @=data
    kDeletedValue, // "name"=-
    kUnreadable,
};

struct RegFileEntry
{
    RegFileEntryKind kind = RegFileEntryKind::kUnreadable;
    size_t firstLine = 0; // index into the lines
    size_t lineCount = 1;
    // Keys: whether the key is below HKEY_CURRENT_USER (keys of other roots are kept, not used),
    // and its path below the root, compared without case.
    bool ours = false;
    std::wstring foldedKey;
    // Values: the name as written (empty for @) and its compared form; the data for kValue.
    std::wstring valueName;
    std::wstring foldedName;
    RegFileValue value;
};

struct RegFileParse
{
    std::string byteOrderMark; // a UTF-8 signature before the first line, kept as it was
    std::vector<RegFileLine> lines;
    std::vector<RegFileEntry> entries; // covering every line, in order
    std::vector<RegFileFault> faults;  // in line order
    bool hasHeader = false; // the first line came before every key and value line
};

// Splits and reads a whole file. Linear in its size, whatever the bytes are.
RegFileParse parseRegFile(std::string_view bytes);

// The path of a key line below HKEY_CURRENT_USER, as written in the file.
std::string regFileKeyLine(std::wstring_view path);

// Limits of Windows names; longer ones are refused by the registry functions and by the reader.
inline constexpr size_t kRegMaxKeyPartChars = 255;
inline constexpr size_t kRegMaxKeyPathChars = 2048;
inline constexpr size_t kRegMaxValueNameChars = 16383;
