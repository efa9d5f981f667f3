#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Lenient parsing of the numbers in DXF values. Writers pad numbers with blanks, and some emit a
// leading '+', a bare leading '.', or junk after the number; those are read, and the result says
// whether anything had to be overlooked so that the caller can report it at the tag's line.

enum class DxfParseStatus
{
    kOk,       // a well-formed number, perhaps blank-padded
    kRepaired, // a number was read, but a leading '+', trailing junk or an underflow was overlooked
    kInvalid,  // no number could be read; the value is zero
};

template <class T> struct DxfParsed
{
    T value{};
    DxfParseStatus status = DxfParseStatus::kInvalid;

    bool ok() const { return status != DxfParseStatus::kInvalid; }
    bool exact() const { return status == DxfParseStatus::kOk; }
};

// A floating-point number, locale-free. Infinity, NaN and overflow are invalid; an underflow reads
// as zero (repaired).
DxfParsed<double> parseDxfDouble(std::string_view text);

// A decimal integer in the int64 range. A fraction ("1.0", as some writers put in integer groups)
// is overlooked, so it reads as repaired.
DxfParsed<std::int64_t> parseDxfInteger(std::string_view text);

// A handle: 1 to 16 hexadecimal digits, blank-padded.
DxfParsed<std::uint64_t> parseDxfHandle(std::string_view text);

// A binary chunk written as pairs of hexadecimal digits. An odd final digit or trailing junk is
// dropped (repaired); a value with no hexadecimal digit at all is invalid unless it is empty.
DxfParsed<std::string> parseDxfHexBytes(std::string_view text);

// The text without leading and trailing blanks (spaces and tabs).
std::string_view trimDxfBlanks(std::string_view text);
