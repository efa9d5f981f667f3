/*
 * Answers what type of value a group code carries and turns a tag's value into a number, a handle
 * or bytes. The types come from a table with one entry per code, filled at compile time from a
 * short list of ranges. In a binary file numbers were decoded when the tag was read and are handed
 * over as they are; text is parsed on demand. Each conversion returns a status with its value, and
 * reportParse turns that status into a warning or an error.
 */
#include "host/dxf/DxfTag.h"

#include <array>

#include "host/dxf/DxfIssues.h"

namespace
{
// Group codes run from 0 to 1071; everything beyond is unknown.
constexpr int kCodeCount = 1072;

struct CodeRange
{
    // Both ends belong to the range: {5, 5} covers code 5 alone.
    int first;
    int last;
    DxfTag::ValueType type;
};

// Every range a writer may use. Codes in none of them (80-89, 150-159, 482-998, ...) are unknown.
constexpr CodeRange kCodeRanges[] = {
    {0, 4, DxfTag::kString},       {5, 5, DxfTag::kHandle},       {6, 9, DxfTag::kString},
    {10, 59, DxfTag::kDouble},     {60, 79, DxfTag::kInt16},      {90, 99, DxfTag::kInt32},
    {100, 102, DxfTag::kString},   {105, 105, DxfTag::kHandle},   {110, 149, DxfTag::kDouble},
    {160, 169, DxfTag::kInt64},    {170, 179, DxfTag::kInt16},    {210, 239, DxfTag::kDouble},
    {270, 289, DxfTag::kInt16},    {290, 299, DxfTag::kBool},     {300, 309, DxfTag::kString},
    {310, 319, DxfTag::kBinary},   {320, 369, DxfTag::kHandle},   {370, 389, DxfTag::kInt16},
    {390, 399, DxfTag::kHandle},   {400, 409, DxfTag::kInt16},    {410, 419, DxfTag::kString},
    {420, 429, DxfTag::kInt32},    {430, 439, DxfTag::kString},   {440, 459, DxfTag::kInt32},
    {460, 469, DxfTag::kDouble},   {470, 479, DxfTag::kString},   {480, 481, DxfTag::kHandle},
    {999, 999, DxfTag::kString},   {1000, 1003, DxfTag::kString}, {1004, 1004, DxfTag::kBinary},
    {1005, 1005, DxfTag::kHandle}, {1006, 1009, DxfTag::kString}, {1010, 1059, DxfTag::kDouble},
    {1060, 1070, DxfTag::kInt16},  {1071, 1071, DxfTag::kInt32},
};

// The types looked up by code: the tag reader asks once per tag of a binary file.
constexpr std::array<unsigned char, kCodeCount> makeTypeTable()
{
    // The braces fill the table with zeros, and zero is kString, so the gaps have to be set to
    // kUnknown before the ranges are laid over them.
    std::array<unsigned char, kCodeCount> table{};
    for (unsigned char& entry : table)
        entry = DxfTag::kUnknown;
    // A range reaching past 1071 would index outside the table and fail to compile, since the
    // table is a constant expression.
    for (const CodeRange& range : kCodeRanges)
        for (int code = range.first; code <= range.last; ++code)
            table[code] = static_cast<unsigned char>(range.type);
    return table;
}
constexpr std::array<unsigned char, kCodeCount> kTypeTable = makeTypeTable();

// These are the types whose binary value lies in `integer`; a bool is one of them.
bool isIntegerType(DxfTag::ValueType type)
{
    return type == DxfTag::kInt16 || type == DxfTag::kInt32 || type == DxfTag::kInt64 ||
           type == DxfTag::kBool;
}
} // namespace

DxfTag::ValueType DxfTag::valueType(int code)
{
    // The check guards the table index: -1 and 1072 are both unknown.
    if (code < 0 || code >= kCodeCount)
        return kUnknown;
    return static_cast<ValueType>(kTypeTable[code]);
}

const char* DxfTag::valueTypeName(ValueType type)
{
    switch (type)
    {
    case kString:
        return "string";
    case kDouble:
        return "double";
    case kInt16:
        return "int16";
    case kInt32:
        return "int32";
    case kInt64:
        return "int64";
    case kBool:
        return "bool";
    case kHandle:
        return "handle";
    case kBinary:
        return "binary";
    case kUnknown:
        break;
    }
    return "unknown";
}

DxfParsed<double> DxfTag::toDouble() const
{
    if (binary)
    {
        // `value` holds raw bytes for a number group here, so it must not reach the text parser.
        // Strings and handles are text in a binary file too and fall through.
        const ValueType t = type();
        if (t == kDouble)
            return {real, DxfParseStatus::kOk};
        if (isIntegerType(t))
            return {static_cast<double>(integer), DxfParseStatus::kOk};
    }
    return parseDxfDouble(value);
}

DxfParsed<std::int64_t> DxfTag::toInteger() const
{
    if (binary)
    {
        const ValueType t = type();
        if (isIntegerType(t))
            return {integer, DxfParseStatus::kOk};
        // A double is not cut to an integer; the caller gets a default result.
        if (t == kDouble)
            return {};
    }
    return parseDxfInteger(value);
}

DxfParsed<std::uint64_t> DxfTag::toHandle() const
{
    return parseDxfHandle(value);
}

DxfParsed<std::string> DxfTag::toBytes() const
{
    // The bytes are copied by length, so zeros among them survive.
    if (binary && type() == kBinary)
        return {std::string(value), DxfParseStatus::kOk};
    return parseDxfHexBytes(value);
}

bool DxfTag::reportParse(DxfParseStatus status, DxfIssues& issues) const
{
    const std::string group = "group code " + std::to_string(code) + ": ";
    // A repaired value is reported but still counts as usable; kOk matches neither branch and
    // reports nothing.
    if (status == DxfParseStatus::kRepaired)
        issues.warning(valuePosition(),
                       group + "value " + DxfIssues::quote(value) + " read leniently");
    else if (status == DxfParseStatus::kInvalid)
        issues.error(valuePosition(),
                     group + DxfIssues::quote(value) + " is no valid " + valueTypeName(type()));
    return status != DxfParseStatus::kInvalid;
}
