#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/win/RegFileValue.h"

// The line layer of the registry file: physical lines as they stand in the file, and the entries
// (a key line, a value with its continued hex lines, a run of blank and comment lines...) read
// from them. Reading never fails: what cannot be read becomes an unreadable entry and a fault.
// Memory stays a small multiple of the file's size whatever the bytes are.

inline constexpr std::string_view kRegFileHeader = "Windows Registry Editor Version 5.00";

// A place the file cannot be read. `line` counts from 1.
struct RegFileFault
{
    size_t line = 0;
    std::string what;
};

enum class RegFileEntryKind : std::uint8_t
{
    kLayout,       // blank lines and ; comments
    kHeader,       // "Windows Registry Editor Version 5.00" (or "REGEDIT4")
    kKey,          // [ROOT\path]
    kDeletedKey,   // [-ROOT\path]
    kValue,        // "name"=data or @=data
    kDeletedValue, // "name"=-
    kUnreadable,
};

// What a key or value entry names and holds.
struct RegFileEntryDetail
{
    std::wstring folded; // keys: the path below the root; values: the name; compared without case
    std::wstring valueName; // values: the name as written (empty for @)
    RegFileValue value;     // kValue: the data
};

struct RegFileEntry
{
    RegFileEntryKind kind = RegFileEntryKind::kUnreadable;
    bool ours = false; // keys: below HKEY_CURRENT_USER (keys of other roots are kept, not used)
    std::uint32_t firstLine = 0;
    std::uint32_t lineCount = 1;
    std::uint32_t detail = 0; // keys and values: index into RegFileParse::details
};

struct RegFileParse
{
    // One physical line: where its text stands in `bytes`, and its line ending's length
    // (0 for a last line without one, 1 for "\n", 2 for "\r\n").
    struct Line
    {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        std::uint8_t endingLength = 0;
    };

    std::string bytes;    // the whole file
    size_t bodyStart = 0; // past a UTF-8 signature, which is kept as it was
    std::vector<Line> lines;
    std::vector<RegFileEntry> entries; // covering every line, in order
    std::vector<RegFileEntryDetail> details;
    std::optional<RegFileFault> firstFault;
    size_t faultCount = 0;
    bool hasHeader = false; // the first line came before every key and value line

    std::string_view text(size_t line) const
    {
        return std::string_view(bytes).substr(lines[line].offset, lines[line].length);
    }
    std::string_view ending(size_t line) const
    {
        return std::string_view(bytes).substr(lines[line].offset + lines[line].length,
                                              lines[line].endingLength);
    }
    std::string_view byteOrderMark() const { return std::string_view(bytes).substr(0, bodyStart); }
    const RegFileEntryDetail& detail(const RegFileEntry& entry) const
    {
        return details[entry.detail];
    }
};

// Files above this size are not parsed (the caller refuses them first).
inline constexpr size_t kRegFileMaxBytes = 4u << 20;

// Splits and reads a whole file of at most kRegFileMaxBytes. Linear in its size.
RegFileParse parseRegFile(std::string bytes);

// The key line of a path below HKEY_CURRENT_USER.
std::string regFileKeyLine(std::wstring_view path);

// Limits of Windows names; longer ones are refused by the registry functions and by the reader.
inline constexpr size_t kRegMaxKeyPartChars = 255;
inline constexpr size_t kRegMaxKeyPathChars = 2048;
inline constexpr size_t kRegMaxValueNameChars = 16383;
