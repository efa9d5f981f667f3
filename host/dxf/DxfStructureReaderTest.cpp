/*
 * Runs DXF text held in strings through the tag reader and the structure reader, then compares
 * what comes out. Most checks go through outline, which flattens the nested walk into lines of
 * text, so that records and issues can be compared as whole lists, order included. One test looks
 * at positions and byte spans directly, and a table of malformed inputs pairs the records still
 * read with the errors expected.
 */
#include <gtest/gtest.h>

#include "host/dxf/DxfStructureReader.h"

namespace
{
// The sections and records of a file as "SECTION/record" lines, and the issues.
struct Outline
{
    // The number in parentheses counts the record's tags, boundary included: 9 $EXTMIN, 10 0, 20 0
    // gives HEADER/$EXTMIN(3).
    std::vector<std::string> records;
    std::vector<std::string> issues;
};

Outline outline(const std::string& dxf)
{
    DxfTagReader tags(dxf);
    DxfStructureReader structure(tags);
    Outline out;
    DxfSection section;
    DxfRecord record;
    // Name and type are views, so they are copied into strings that can leave this function.
    while (structure.nextSection(section))
        while (structure.nextRecord(record))
            out.records.push_back(std::string(section.name) + "/" + std::string(record.type) + "(" +
                                  std::to_string(record.tags.size()) + ")");
    for (const DxfIssue& issue : tags.issues().list())
        out.issues.push_back(issue.text());
    return out;
}

using Lines = std::vector<std::string>;

TEST(DxfStructureReader, SplitsSectionsIntoRecords)
{
    // The 999 groups, one before the first section and one inside LINE, must leave no trace: LINE
    // counts two tags, its 0 and its 8. THUMBNAILIMAGE has no boundary tag, so its 90 and 310 form
    // one record with an empty type.
    const std::string dxf =
        "999\nmade by hand\n"
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n9\n$EXTMIN\n10\n0\n20\n0\n"
        "0\nENDSEC\n"
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\n0\n0\nENDTAB\n"
        "0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n0\nLINE\n999\ncomment\n8\n0\n0\nPOINT\n"
        "0\nENDSEC\n"
        "0\nSECTION\n2\nTHUMBNAILIMAGE\n90\n2\n310\nABCD\n0\nENDSEC\n"
        "0\nEOF\n";
    const Outline o = outline(dxf);
    EXPECT_EQ(o.records, (Lines{"HEADER/$ACADVER(2)", "HEADER/$EXTMIN(3)", "TABLES/TABLE(2)",
                                "TABLES/LAYER(2)", "TABLES/ENDTAB(1)", "ENTITIES/LINE(2)",
                                "ENTITIES/POINT(1)", "THUMBNAILIMAGE/(2)"}));
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(o.issues.empty()) << o.issues.front();
}

TEST(DxfStructureReader, RecordsKeepTheirPlaceAndBytes)
{
    const std::string dxf = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nWalls\n0\nENDSEC\n0\nEOF\n";
    DxfTagReader tags(dxf);
    DxfStructureReader structure(tags);
    DxfSection section;
    DxfRecord record;
    ASSERT_TRUE(structure.nextSection(section));
    EXPECT_EQ(section.start.line, 1u);
    ASSERT_TRUE(structure.nextRecord(record));
    EXPECT_EQ(record.position().text(), "line 5");
    // The span takes in the line break after the last value and stops before the 0 of ENDSEC.
    EXPECT_EQ(dxf.substr(record.span().begin, record.span().size()), "0\nLINE\n8\nWalls\n");
    ASSERT_NE(record.find(8), nullptr);
    EXPECT_EQ(record.find(8)->value, "Walls");
    EXPECT_EQ(record.find(62), nullptr);
    EXPECT_FALSE(structure.nextRecord(record));
    EXPECT_FALSE(structure.nextSection(section));
}

struct StructureCase
{
    const char* why;
    std::string dxf;
    Lines records;
    Lines issues;
};
const StructureCase kStructureCases[] = {
    {.why = "ENDSEC without SECTION, and tags outside any section",
     .dxf = "0\nSECTION\n2\nENTITIES\n0\nLINE\n0\nENDSEC\n9\n$EXTMIN\n10\n0\n0\nENDSEC\n0\nEOF\n",
     .records = {"ENTITIES/LINE(1)"},
     .issues = {"line 9: group 9 \"$EXTMIN\" outside a section; skipped up to the next SECTION",
                "line 13: ENDSEC without SECTION"}},
    {.why = "a new SECTION closes one without ENDSEC",
     .dxf = "0\nSECTION\n2\nBLOCKS\n0\nSECTION\n2\nENTITIES\n0\nLINE\n0\nENDSEC\n0\nEOF\n",
     .records = {"ENTITIES/LINE(1)"},
     .issues = {"line 1: section BLOCKS has no ENDSEC"}},
    {.why = "EOF inside a section",
     .dxf = "0\nSECTION\n2\nENTITIES\n0\nLINE\n0\nEOF\n",
     .records = {"ENTITIES/LINE(1)"},
     .issues = {"line 1: section ENTITIES has no ENDSEC"}},
    {.why = "the file just stops",
     .dxf = "0\nSECTION\n2\nENTITIES\n0\nLINE\n",
     .records = {"ENTITIES/LINE(1)"},
     .issues = {"line 1: section ENTITIES has no ENDSEC",
                "line 7: the file ends without an EOF group"}},
    {.why = "SECTION without a name",
     .dxf = "0\nSECTION\n0\nLINE\n0\nENDSEC\n0\nEOF\n",
     .records = {"/LINE(1)"},
     .issues = {"line 1: SECTION without a name"}},
    {.why = "table records without their TABLE",
     .dxf = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n0\nENDTAB\n"
            "0\nBLOCK_RECORD\n0\nBLOCK_RECORD\n0\nENDTAB\n0\nTABLE\n0\nENDSEC\n0\nEOF\n",
     .records = {"TABLES/TABLE(2)", "TABLES/ENDTAB(1)", "TABLES/BLOCK_RECORD(1)",
                 "TABLES/BLOCK_RECORD(1)", "TABLES/ENDTAB(1)", "TABLES/TABLE(1)"},
     .issues = {"line 11: \"BLOCK_RECORD\" outside a TABLE", "line 15: ENDTAB without TABLE",
                "line 17: TABLE without ENDTAB"}},
    {.why = "BLOCK without ENDBLK",
     .dxf = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n0\nLINE\n0\nBLOCK\n0\nENDBLK\n0\nENDSEC\n0\nEOF\n",
     .records = {"BLOCKS/BLOCK(1)", "BLOCKS/LINE(1)", "BLOCKS/BLOCK(1)", "BLOCKS/ENDBLK(1)"},
     .issues = {"line 5: BLOCK without ENDBLK"}},
};

TEST(DxfStructureReader, ReportsWhatIsOutOfPlaceAndReadsOn)
{
    for (const StructureCase& c : kStructureCases)
    {
        const Outline o = outline(c.dxf);
        // Records are compared as well as issues, since an error must not cost the records around
        // it.
        EXPECT_EQ(o.records, c.records) << c.why;
        EXPECT_EQ(o.issues, c.issues) << c.why;
    }
}
} // namespace
