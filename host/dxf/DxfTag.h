#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "host/dxf/DxfNumberParser.h"
#include "host/dxf/DxfPosition.h"

class DxfIssues;

// One group of a DXF file: a group code and its value, with the place it came from. Tags are
// plain values that point into the reader's bytes: they stay valid while those bytes live, and
// reading them allocates nothing.
struct DxfTag
{
    // What a group code's value is. The code alone decides it, in ASCII and binary files alike.
    enum ValueType
    {
        kString,  // text: names, values, comments
        kDouble,  // 8-byte floating point
        kInt16,   // 16-bit integer
        kInt32,   // 32-bit integer
        kInt64,   // 64-bit integer
        kBool,    // 0 or 1; one byte in a binary file
        kHandle,  // object handle: hexadecimal text in both forms
        kBinary,  // bytes: hexadecimal text in ASCII files, length-prefixed in binary ones
        kUnknown, // a code no writer should use: text in ASCII files, unreadable in binary ones
    };

    int code = 0;
    // ASCII: the value line exactly as written (padding blanks kept) without its line ending.
    // Binary: a string or handle without its terminating zero, a chunk's bytes without its length
    // byte, or a number's little-endian bytes (decoded into `real` or `integer`).
    std::string_view value;
    // The tag's bytes in the source: from the first byte of the group code (the start of its line,
    // padding blanks included) to one past the value's line ending (or terminator). The spans of
    // successive tags ascend without overlap; a writer that copies the bytes between them (the
    // binary sentinel, skipped damage, junk after EOF) as they are reproduces the file exactly.
    DxfSpan span;
    std::size_t line = 0;     // ASCII: the group code's line, from 1; binary: 0
    bool binary = false;      // read from a binary file: numbers are decoded below
    double real = 0;          // binary only: the value of a double group
    std::int64_t integer = 0; // binary only: the value of an integer or bool group

    // The value type of a group code.
    static ValueType valueType(int code);
    // "string", "double", ... for messages.
    static const char* valueTypeName(ValueType type);

    ValueType type() const { return valueType(code); }
    // The group code's place (for messages about the group).
    DxfPosition position() const { return {span.begin, line}; }
    // The value's place: its own line in an ASCII file (for messages about the value).
    DxfPosition valuePosition() const { return {span.begin, line == 0 ? 0 : line + 1}; }

    // The value without padding blanks: structure names, handles, names compared by the reader.
    std::string_view trimmed() const { return trimDxfBlanks(value); }
    // True for a 0 group whose value is `name` ("SECTION", "EOF", "LINE").
    bool is(std::string_view name) const { return code == 0 && trimmed() == name; }

    // Numbers from either form. In a binary file a number group is exact; a string group is parsed
    // as text. toDouble of an integer group gives the integer's value.
    DxfParsed<double> toDouble() const;
    DxfParsed<std::int64_t> toInteger() const;
    DxfParsed<std::uint64_t> toHandle() const;
    // A binary chunk's bytes (hexadecimal text decoded in an ASCII file).
    DxfParsed<std::string> toBytes() const;

    // Reports a value that did not parse exactly, at the value's place: a warning when it was
    // repaired ("group code 10: value \"3.5mm\" read leniently"), an error when it was invalid
    // ("group code 10: \"abc\" is no valid double"). Returns true unless it was invalid.
    bool reportParse(DxfParseStatus status, DxfIssues& issues) const;
};
