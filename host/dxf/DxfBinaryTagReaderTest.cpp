/*
 * Checks the reading of binary DXF through DxfTagReader, on byte strings built in memory. One test
 * reads a sample with all the value forms in both code widths and checks the decoded values, the
 * bytes left after EOF and the tags' spans. The other goes through a table of damaged inputs and
 * checks how many tags come out before the damage, the one issue reported and where the unread
 * rest begins.
 */
#include <gtest/gtest.h>

#include "host/dxf/DxfTagReader.h"
#include "host/dxf/DxfTestBinaryWriter.h"
#include "host/dxf/DxfTestTags.h"

namespace
{
// One group of every value form, as both code widths write them.
std::string everyForm(bool shortCodes)
{
    DxfTestBinaryWriter w(shortCodes);
    w.text(0, "SECTION").text(2, "ENTITIES").text(0, "LINE").text(5, "1F").text(8, "Walls");
    // The last argument of integer() is the width in bytes and must agree with the type the reader
    // derives from the code, or the tags after it fall out of step. 70000 does not fit 16 bits and
    // -5000000000 does not fit 32, so a value read too narrow would show.
    w.real(10, -2.5).integer(62, -3, 2).integer(90, 70000, 4).integer(160, -5000000000, 8);
    // The chunk starts with a zero byte, so its length is given; without it the string would end
    // up empty.
    w.integer(290, 1, 1).chunk(310, std::string("\x00\xFF\x10", 3)).text(1001, "PE_URL");
    w.integer(1071, -7, 4).text(0, "ENDSEC").text(0, "EOF");
    w.bytes += "junk after EOF";
    return w.bytes;
}

TEST(DxfBinaryTagReader, DecodesEveryValueFormInBothCodeWidths)
{
    for (const bool shortCodes : {false, true})
    {
        SCOPED_TRACE(shortCodes ? "one-byte codes" : "two-byte codes");
        const std::string bytes = everyForm(shortCodes);
        DxfTagReader reader(bytes);
        ASSERT_EQ(reader.format(), DxfTagReader::kBinary);
        std::vector<DxfTag> tags;
        DxfTag tag;
        while (reader.next(tag))
            tags.push_back(tag);
        ASSERT_TRUE(reader.issues().empty()) << reader.issues().report();
        // An assertion rather than an expectation, because the checks below index up to tags[12].
        ASSERT_EQ(tags.size(), 15u);
        EXPECT_EQ(tags[0].span.begin, DxfBinaryScanner::kSentinel.size());
        EXPECT_EQ(tags[0].line, 0u) << "binary tags are placed by offset";
        EXPECT_TRUE(tags[2].is("LINE"));
        EXPECT_EQ(tags[3].toHandle().value, 0x1Fu);
        EXPECT_EQ(tags[4].value, "Walls");
        EXPECT_EQ(tags[5].toDouble().value, -2.5);
        EXPECT_EQ(tags[6].toInteger().value, -3) << "int16 is sign-extended";
        EXPECT_EQ(tags[7].toInteger().value, 70000);
        EXPECT_EQ(tags[8].toInteger().value, -5000000000);
        EXPECT_EQ(tags[9].toInteger().value, 1) << "a bool is one byte";
        EXPECT_EQ(tags[10].toBytes().value, std::string("\x00\xFF\x10", 3));
        EXPECT_EQ(tags[11].code, 1001) << "codes beyond 254 use the escape in one-byte files";
        EXPECT_EQ(tags[12].toInteger().value, -7);
        EXPECT_TRUE(reader.reachedEof());
        EXPECT_EQ(bytes.substr(reader.trailingBytes().begin), "junk after EOF");

        const DxfSpanCheck spans = dxfCheckSpans(bytes);
        // The spans must ascend and leave no byte out between them, and the rebuilt text must
        // equal the whole input, the junk after EOF included.
        EXPECT_TRUE(spans.ascending);
        EXPECT_EQ(spans.gapBytes, 0u);
        EXPECT_EQ(spans.rebuilt, bytes);
    }
}

struct CutCase
{
    const char* why;
    std::string bytes;
    std::size_t tagsRead;
    const char* issue;
};

// Two whole tags to precede the damage. Two code bytes, the seven letters of SECTION and a zero
// make 10 bytes; the tag with X takes 4 in the same way.
std::string start()
{
    return DxfTestBinaryWriter(false).text(0, "SECTION").text(2, "X").bytes;
}
// start() is 22 + 10 + 4 bytes: the next tag begins at byte offset 36.
const CutCase kCutCases[] = {
    {.why = "cut in the middle of a double",
     .bytes = (DxfTestBinaryWriter(false).text(0, "SECTION").text(2, "X").real(10, 1.0).bytes)
                  .substr(0, 36 + 2 + 5),
     .tagsRead = 2,
     .issue = "byte offset 36: the file ends inside the value of group code 10"},
    {.why = "string without terminator",
     .bytes = start() + std::string("\x08\x00Lay", 5),
     .tagsRead = 2,
     .issue = "byte offset 36: the file ends inside the value of group code 8"},
    {.why = "chunk longer than the rest",
     .bytes = start() + std::string("\x36\x01\x09\x01\x02", 5),
     .tagsRead = 2,
     .issue = "byte offset 36: the file ends inside the value of group code 310"},
    {.why = "cut inside a group code",
     .bytes = start() + "\x0A",
     .tagsRead = 2,
     .issue = "byte offset 36: the file ends inside a group code"},
    {.why = "a code of no known type cannot be stepped over",
     .bytes = start() + std::string("\x55\x00\x01\x02\x03", 5),
     .tagsRead = 2,
     .issue = "byte offset 36: unknown group code 85; the rest of the file is not read"},
};

// In the table, the cut double keeps its two code bytes and five of its eight value bytes. In the
// chunk case 36 01 reads as 0x0136, code 310, and the length byte asks for nine bytes where two
// are left.
TEST(DxfBinaryTagReader, StopsAtDamageAndSaysWhere)
{
    for (const CutCase& c : kCutCases)
    {
        DxfTagReader reader(c.bytes);
        ASSERT_EQ(reader.format(), DxfTagReader::kBinary) << c.why;
        // The scanner reports damage only when it gets there, so the tags are read out before the
        // issues and the trailing bytes are looked at.
        EXPECT_EQ(dxfTagTexts(reader).size(), c.tagsRead) << c.why;
        ASSERT_EQ(reader.issues().count(), 1u) << c.why;
        EXPECT_EQ(reader.issues().list()[0].text(), c.issue) << c.why;
        EXPECT_EQ(reader.trailingBytes().begin, 36u) << c.why << ": the rest is kept as bytes";
    }
}
} // namespace
