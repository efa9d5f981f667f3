/*
 * Checks the tag reader on whole small files held in strings: which tags come out, which issues
 * are reported and which bytes each tag covers. Two tables hold the ASCII layouts that must read
 * without an issue and the damaged files that must give exactly one. The remaining tests cover
 * places and spans, refused sources, and inputs large enough to show copying, flooding or repeated
 * scanning. Tags are compared as text of the form code:value, so padding kept in a value shows up
 * in the comparison.
 */
#include <gtest/gtest.h>

#include "host/dxf/DxfTagReader.h"
#include "host/dxf/DxfTestTags.h"

namespace
{
using namespace std::string_literals;
using Tags = std::vector<std::string>;

struct LayoutCase
{
    // Printed with a failed check, as the loop gives no other hint which case it was.
    const char* why;
    std::string dxf;
    Tags tags;
};
// In the padded case \" 62 \" becomes code 62 while its value keeps all its blanks. The same holds
// for the EOF case: the padded value ends the file but is returned with its padding.
const LayoutCase kLayoutCases[] = {
    {.why = "LF, unpadded codes",
     .dxf = "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n",
     .tags = {"0:SECTION", "2:ENTITIES", "0:ENDSEC", "0:EOF"}},
    {.why = "CRLF",
     .dxf = "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nEOF\r\n",
     .tags = {"0:SECTION", "2:ENTITIES", "0:EOF"}},
    {.why = "CR CR LF, as two text-mode copies leave it",
     .dxf = "0\r\r\nSECTION\r\r\n0\r\r\nEOF\r\r\n",
     .tags = {"0:SECTION", "0:EOF"}},
    {.why = "codes padded on either side, values kept as written",
     .dxf = "  0\nSECTION\n  2\nENTITIES\n 62 \n     7 \n10\t\n.5\n  0\nEOF\n",
     .tags = {"0:SECTION", "2:ENTITIES", "62:     7 ", "10:.5", "0:EOF"}},
    {.why = "empty value line",
     .dxf = "0\nSECTION\n2\nENTITIES\n1\n\n0\nEOF\n",
     .tags = {"0:SECTION", "2:ENTITIES", "1:", "0:EOF"}},
    {.why = "no line ending after EOF",
     .dxf = "0\nSECTION\n0\nEOF",
     .tags = {"0:SECTION", "0:EOF"}},
    {.why = "junk after EOF is never read",
     .dxf = "0\nEOF\nignore\ninvalid\n\x01\x02 beyond\n",
     .tags = {"0:EOF"}},
    {.why = "UTF-8 byte order mark",
     .dxf = "\xEF\xBB\xBF"
            "0\nSECTION\n0\nEOF\n",
     .tags = {"0:SECTION", "0:EOF"}},
    {.why = "leading comment, then a section without a HEADER",
     .dxf = "999\nwritten by hand\n0\nSECTION\n2\nENTITIES\n0\nEOF\n",
     .tags = {"999:written by hand", "0:SECTION", "2:ENTITIES", "0:EOF"}},
    {.why = "blank-padded EOF still ends the file",
     .dxf = "0\nEOF  \n0\nSECTION\n",
     .tags = {"0:EOF  "}},
    {.why = "blank lines and DOS end-of-file mark after the last tag",
     .dxf = "0\nSECTION\n\n\r\n\x1a",
     .tags = {"0:SECTION"}},
};

TEST(DxfTagReader, ReadsEveryLayoutWritersUse)
{
    for (const LayoutCase& c : kLayoutCases)
    {
        DxfTagReader reader(c.dxf);
        EXPECT_EQ(reader.format(), DxfTagReader::kAscii) << c.why;
        EXPECT_EQ(dxfTagTexts(reader), c.tags) << c.why;
        EXPECT_TRUE(reader.issues().empty()) << c.why << "\n" << reader.issues().report();
        // Every byte between two tags must belong to one of them. Cases with a byte order mark or
        // with junk after EOF expect no gap either, so bytes before the first tag and after the
        // last are not counted as gaps.
        const DxfSpanCheck spans = dxfCheckSpans(c.dxf);
        EXPECT_TRUE(spans.ascending) << c.why;
        EXPECT_EQ(spans.gapBytes, 0u) << c.why;
        EXPECT_EQ(spans.rebuilt, c.dxf) << c.why;
    }
}

TEST(DxfTagReader, TagsKnowTheirLinesAndBytes)
{
    // The mark takes bytes 0 to 2. The first tag then has 5 bytes of code line and 9 of value
    // line, so its span runs from 3 up to 17.
    const std::string dxf = "\xEF\xBB\xBF  0\r\nSECTION\r\n  2\r\nHEADER\r\n  0\r\nEOF\r\njunk";
    DxfTagReader reader(dxf);
    DxfTag tag;
    ASSERT_TRUE(reader.next(tag));
    EXPECT_EQ(tag.line, 1u);
    EXPECT_EQ(tag.span.begin, 3u) << "the byte order mark belongs to no tag";
    EXPECT_EQ(dxf.substr(tag.span.begin, tag.span.size()), "  0\r\nSECTION\r\n");
    EXPECT_EQ(tag.value, "SECTION") << "the CR is part of the line ending, not of the value";
    ASSERT_TRUE(reader.next(tag));
    EXPECT_EQ(tag.line, 3u);
    EXPECT_EQ(tag.valuePosition().text(), "line 4");
    ASSERT_TRUE(reader.next(tag));
    EXPECT_TRUE(tag.is("EOF"));
    // Bytes are left after EOF, yet reading ends here; they come back through trailingBytes()
    // instead.
    EXPECT_FALSE(reader.next(tag));
    EXPECT_TRUE(reader.reachedEof());
    EXPECT_EQ(dxf.substr(reader.trailingBytes().begin), "junk");
    EXPECT_EQ(reader.leadingBytes().size(), 3u);
}

struct DamageCase
{
    const char* why;
    std::string dxf;
    Tags tags;         // what is still read
    const char* issue; // the message, with its place
};
// A bad group code costs one line, not a pair, which is how reading falls back into step. In the
// case of the lost value line, 10 takes the next code, 20, as its value; 2.0 then stands where a
// code belongs and is skipped, and 0 with ENDSEC pairs up again. Codes are refused by range as
// well as by form, as -1 and 99999 show.
const DamageCase kDamageCases[] = {
    {.why = "non-numeric group code: skipped, reading goes on",
     .dxf = "0\nSECTION\nxx\n2\nENTITIES\n0\nEOF\n",
     .tags = {"0:SECTION", "2:ENTITIES", "0:EOF"},
     .issue = "line 3: invalid group code \"xx\"; line skipped"},
    {.why = "a lost value line shifts the pairs until a code lines up again",
     .dxf = "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n20\n2.0\n0\nENDSEC\n0\nEOF\n",
     .tags = {"0:SECTION", "2:ENTITIES", "0:LINE", "10:20", "0:ENDSEC", "0:EOF"},
     .issue = "line 9: invalid group code \"2.0\"; line skipped"},
    {.why = "a run of junk lines is one message",
     .dxf = "0\nSECTION\n@\n#\n$\n0\nEOF\n",
     .tags = {"0:SECTION", "0:EOF"},
     .issue = "line 3: invalid group code \"@\"; 3 lines skipped"},
    {.why = "group code on the last line",
     .dxf = "0\nSECTION\n2\n",
     .tags = {"0:SECTION"},
     .issue = "line 3: group code 2 has no value line"},
    {.why = "negative group code",
     .dxf = "0\nSECTION\n-1\n0\nEOF\n",
     .tags = {"0:SECTION", "0:EOF"},
     .issue = "line 3: invalid group code \"-1\"; line skipped"},
    {.why = "group code beyond any code",
     .dxf = "0\nSECTION\n99999\n0\nEOF\n",
     .tags = {"0:SECTION", "0:EOF"},
     .issue = "line 3: invalid group code \"99999\"; line skipped"},
    {.why = "NUL bytes: kept in a value, skipped as a code",
     .dxf = "0\nSECTION\n1\nA\0B\n\0\n0\nEOF\n"s,
     .tags = {"0:SECTION", "1:A\0B"s, "0:EOF"},
     .issue = "line 5: invalid group code \"\\x00\"; line skipped"},
    {.why = "a junk line before EOF-less end",
     .dxf = "0\nSECTION\n2\nENTITIES\njunk\n",
     .tags = {"0:SECTION", "2:ENTITIES"},
     .issue = "line 5: invalid group code \"junk\"; line skipped"},
};

TEST(DxfTagReader, ReadsPastDamageAndSaysWhere)
{
    for (const DamageCase& c : kDamageCases)
    {
        DxfTagReader reader(c.dxf, "damaged.dxf");
        EXPECT_EQ(dxfTagTexts(reader), c.tags) << c.why;
        // An assertion, since the next line reads the first entry of the list.
        ASSERT_EQ(reader.issues().count(), 1u) << c.why << "\n" << reader.issues().report();
        EXPECT_EQ(reader.issues().list()[0].text(), c.issue) << c.why;
        const DxfSpanCheck spans = dxfCheckSpans(c.dxf);
        EXPECT_TRUE(spans.ascending) << c.why;
        // The gaps may hold bytes here, so their number is not checked, but spans and gaps
        // together must still give back the file.
        EXPECT_EQ(spans.rebuilt, c.dxf) << c.why << ": skipped bytes lie between the spans";
    }
}

TEST(DxfTagReader, HugeLinesAreReadWithoutCopiesAndQuotedShort)
{
    // Four MiB per line. The first copy is the value of group 1; the second stands where a group
    // code is expected and becomes the single issue.
    const std::string big(4 << 20, 'A');
    const std::string dxf = "0\nSECTION\n1\n" + big + "\n" + big + "\n0\nEOF\n";
    DxfTagReader reader(dxf);
    DxfTag tag;
    ASSERT_TRUE(reader.next(tag));
    ASSERT_TRUE(reader.next(tag));
    EXPECT_EQ(tag.value.size(), big.size());
    // The value starts after 2 bytes for the first code line, 8 for SECTION and 2 for the code 1,
    // which makes 12. An equal address proves that nothing was copied.
    EXPECT_EQ(tag.value.data(), dxf.data() + 12) << "values are views into the bytes";
    ASSERT_TRUE(reader.next(tag));
    EXPECT_TRUE(tag.is("EOF"));
    ASSERT_EQ(reader.issues().count(), 1u);
    EXPECT_LT(reader.issues().list()[0].message.size(), 100u) << "a junk line is quoted short";
}

TEST(DxfTagReader, RefusesWhatIsNoDxfFile)
{
    // A numeric first line is not enough, as the source starting with 12 shows. The PNG header
    // needs the s suffix, or the string would end at its first zero byte.
    const std::string notDxf[] = {
        "",
        "\n\n",
        "hello world\n",
        "12\n3\n0\nEOF\n",
        "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s,
        std::string(DxfBinaryScanner::kSentinel.substr(0, 20)), // a cut sentinel: no binary file
    };
    for (const std::string& bytes : notDxf)
    {
        DxfTagReader reader(bytes, "notes.txt");
        DxfTag tag;
        EXPECT_EQ(reader.format(), DxfTagReader::kNotDxf) << DxfIssues::quote(bytes);
        EXPECT_FALSE(reader.next(tag));
        ASSERT_EQ(reader.issues().count(), 1u);
        EXPECT_EQ(reader.issues().list()[0].message, "notes.txt is not a DXF file");
    }
}

TEST(DxfTagReader, KeepsOnlyTheFirstIssuesOfAFloodedFile)
{
    std::string dxf = "0\nSECTION\n";
    // The valid group 5 after each junk line keeps the junk from merging into one run, so every
    // round adds an issue of its own.
    for (int i = 0; i < 1000; ++i)
        dxf += "junk\n5\n1F\n";
    DxfTagReader reader(dxf);
    dxfTagTexts(reader);
    // The count goes on after the list is full, and the report gives the surplus as a number.
    EXPECT_EQ(reader.issues().count(), 1000u);
    EXPECT_EQ(reader.issues().list().size(), DxfIssues::kMaxKept);
    EXPECT_NE(reader.issues().report().find("... and 800 more"), std::string::npos);
}

TEST(DxfTagReader, BlankLinesBeforeJunkAreScannedOnce)
{
    // Each blank line in a run is a bad group code; deciding whether only blanks follow must not
    // rescan the run for every line, which made this input quadratic.
    const std::string dxf = "0\nSECTION\n" + std::string(1 << 20, '\n') + "junk\n0\nEOF\n";
    DxfTagReader reader(dxf);
    EXPECT_EQ(dxfTagTexts(reader), (Tags{"0:SECTION", "0:EOF"}));
    // The run is 1048576 blank lines and the junk line, told in one message.
    EXPECT_TRUE(reader.issues().contains("1048577 lines skipped"));
}
} // namespace
