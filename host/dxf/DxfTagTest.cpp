/*
 * Checks the mapping from group code to value type and the conversions of a tag's value. The tags
 * are filled in by hand, without a reader, and stay in the ASCII form because `binary` keeps its
 * default of false. Conversions therefore parse `value`, and the last test follows their status
 * into the list of issues.
 */
#include <gtest/gtest.h>

#include "host/dxf/DxfIssues.h"
#include "host/dxf/DxfTag.h"

namespace
{
// One group code with its expected type. Cases pick codes at or near the ends of ranges and in the
// gaps between them, where a slip in the table would show.
struct TypeCase
{
    const char* why;
    int code;
    DxfTag::ValueType type;
};
// The edges of every range: a wrong edge makes a binary file unreadable from that tag on.
const TypeCase kTypeCases[] = {
    {.why = "entity type", .code = 0, .type = DxfTag::kString},
    {.why = "handle", .code = 5, .type = DxfTag::kHandle},
    {.why = "variable name", .code = 9, .type = DxfTag::kString},
    {.why = "first coordinate", .code = 10, .type = DxfTag::kDouble},
    {.why = "last double of the first run", .code = 59, .type = DxfTag::kDouble},
    {.why = "colour", .code = 62, .type = DxfTag::kInt16},
    {.why = "last int16 of the first run", .code = 79, .type = DxfTag::kInt16},
    {.why = "gap before int32", .code = 80, .type = DxfTag::kUnknown},
    {.why = "vertex count", .code = 90, .type = DxfTag::kInt32},
    {.why = "subclass marker", .code = 100, .type = DxfTag::kString},
    {.why = "embedded object marker", .code = 101, .type = DxfTag::kString},
    {.why = "group start", .code = 102, .type = DxfTag::kString},
    {.why = "unused", .code = 103, .type = DxfTag::kUnknown},
    {.why = "dimension style handle", .code = 105, .type = DxfTag::kHandle},
    {.why = "UCS origin", .code = 110, .type = DxfTag::kDouble},
    {.why = "last double of the second run", .code = 149, .type = DxfTag::kDouble},
    {.why = "gap before int64", .code = 150, .type = DxfTag::kUnknown},
    {.why = "int64", .code = 160, .type = DxfTag::kInt64},
    {.why = "int16 after int64", .code = 170, .type = DxfTag::kInt16},
    {.why = "gap after 179", .code = 180, .type = DxfTag::kUnknown},
    {.why = "extrusion", .code = 210, .type = DxfTag::kDouble},
    {.why = "last double of the third run", .code = 239, .type = DxfTag::kDouble},
    {.why = "gap before 270", .code = 269, .type = DxfTag::kUnknown},
    {.why = "int16 flag", .code = 280, .type = DxfTag::kInt16},
    {.why = "bool", .code = 290, .type = DxfTag::kBool},
    {.why = "string", .code = 300, .type = DxfTag::kString},
    {.why = "binary chunk", .code = 310, .type = DxfTag::kBinary},
    {.why = "soft pointer", .code = 330, .type = DxfTag::kHandle},
    {.why = "hard owner", .code = 369, .type = DxfTag::kHandle},
    {.why = "lineweight", .code = 370, .type = DxfTag::kInt16},
    {.why = "plot style handle", .code = 390, .type = DxfTag::kHandle},
    {.why = "int16", .code = 400, .type = DxfTag::kInt16},
    {.why = "string", .code = 410, .type = DxfTag::kString},
    {.why = "true colour", .code = 420, .type = DxfTag::kInt32},
    {.why = "colour name", .code = 430, .type = DxfTag::kString},
    {.why = "transparency", .code = 440, .type = DxfTag::kInt32},
    {.why = "long", .code = 459, .type = DxfTag::kInt32},
    {.why = "double", .code = 460, .type = DxfTag::kDouble},
    {.why = "string", .code = 470, .type = DxfTag::kString},
    {.why = "handle", .code = 481, .type = DxfTag::kHandle},
    {.why = "gap after 481", .code = 482, .type = DxfTag::kUnknown},
    {.why = "comment", .code = 999, .type = DxfTag::kString},
    {.why = "xdata string", .code = 1000, .type = DxfTag::kString},
    {.why = "xdata binary", .code = 1004, .type = DxfTag::kBinary},
    {.why = "xdata handle", .code = 1005, .type = DxfTag::kHandle},
    {.why = "xdata point", .code = 1010, .type = DxfTag::kDouble},
    {.why = "xdata scale", .code = 1042, .type = DxfTag::kDouble},
    {.why = "xdata int16", .code = 1070, .type = DxfTag::kInt16},
    {.why = "xdata int32", .code = 1071, .type = DxfTag::kInt32},
    {.why = "beyond the last code", .code = 1072, .type = DxfTag::kUnknown},
    {.why = "negative", .code = -1, .type = DxfTag::kUnknown},
};

TEST(DxfTag, ValueTypeByGroupCode)
{
    // The code is printed along with the reason because some reasons, such as \"string\", occur
    // more than once.
    for (const TypeCase& c : kTypeCases)
        EXPECT_EQ(DxfTag::valueType(c.code), c.type) << c.why << " (" << c.code << ")";
}

TEST(DxfTag, AsciiValuesParseOnDemand)
{
    // One tag is used throughout; each step sets the code and the value together, as a reader
    // would deliver them.
    DxfTag tag;
    tag.code = 10;
    tag.value = " +1.5e1 ";
    // Blanks on both sides, a plus sign and an exponent are all accepted: 1.5 times ten is 15.
    EXPECT_EQ(tag.toDouble().value, 15.0);
    tag.code = 5;
    tag.value = "1F ";
    EXPECT_EQ(tag.toHandle().value, 0x1Fu);
    tag.code = 310;
    tag.value = "00FF7a";
    // The length is given because the first byte is zero and would otherwise end the string at
    // once. The input mixes upper and lower case digits on purpose.
    EXPECT_EQ(tag.toBytes().value, std::string("\x00\xFF\x7A", 3));
    tag.code = 0;
    tag.value = "SECTION  ";
    EXPECT_TRUE(tag.is("SECTION")) << "structure names are blank-padded by some writers";
}
TEST(DxfTag, ReportsLenientAndInvalidValuesAtTheValueLine)
{
    DxfTag tag;
    tag.code = 10;
    tag.line = 41;
    DxfIssues issues;
    tag.value = "  1.5";
    // The return value says whether the number can be used, not whether it was written well:
    // padding and the repaired 3.5mm give true, abc gives false.
    EXPECT_TRUE(tag.reportParse(tag.toDouble().status, issues));
    EXPECT_TRUE(issues.empty()) << "padding is no fault";
    tag.value = "3.5mm";
    EXPECT_TRUE(tag.reportParse(tag.toDouble().status, issues));
    tag.value = "abc";
    EXPECT_FALSE(tag.reportParse(tag.toDouble().status, issues));
    // Three values were reported but only two leave an issue. The assertion also protects the list
    // accesses that follow.
    ASSERT_EQ(issues.count(), 2u);
    // A warning carries the word in its text, while an error has no such mark, as the next check
    // shows.
    EXPECT_EQ(issues.list()[0].text(),
              "line 42: warning: group code 10: value \"3.5mm\" read leniently");
    EXPECT_EQ(issues.list()[1].text(), "line 42: group code 10: \"abc\" is no valid double");
}
} // namespace
