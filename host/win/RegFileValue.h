#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "host/win/WinTypes.h"

// One registry value as the file holds it: its type and its bytes, exactly as RegSetValueExW got
// them (text as UTF-16LE, REG_SZ normally with its terminator).
struct RegFileValue
{
    DWORD type = 0;
    std::vector<BYTE> data;

    bool operator==(const RegFileValue&) const = default;
};

// The lines of `"name"=data` (`@=data` for the empty name), without line endings, in the form a
// registry export writes: "text" for REG_SZ data that is text plus terminator, dword:xxxxxxxx for
// four-byte REG_DWORD data, and hex:, hex(2):, hex(7):, hex(n): byte lists for the rest, wrapped at
// 80 columns with a trailing backslash. Every value reads back byte for byte.
std::vector<std::string> formatRegFileValue(std::wstring_view name, const RegFileValue& value);

// What follows the '=' of a value line.
struct RegFileData
{
    enum class Kind
    {
        kValue,
        kDeleted, // "-": the line deletes the value
        kFault,
    };
    Kind kind = Kind::kFault;
    RegFileValue value;
    std::string fault; // why the data cannot be read, for kFault
};

// Parses the data of a value line, trimmed, with continued hex lists already joined.
RegFileData parseRegFileData(std::string_view text);

// True when the data is a hex list, the only data that may continue on the next line.
bool isRegFileHexData(std::string_view text);
