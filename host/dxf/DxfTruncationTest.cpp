#include <gtest/gtest.h>

#include <vector>

#include "host/dxf/DxfStructureReader.h"
#include "host/dxf/DxfTestBinaryWriter.h"
#include "host/dxf/DxfTextDecoder.h"

namespace
{
// A small drawing with a header, a table, a block, entities, a comment and junk after EOF.
const std::string kAsciiDrawing =
    "999\r\nsmall\r\n  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1015\r\n"
    "  9\r\n$DWGCODEPAGE\r\n  3\r\nANSI_1252\r\n  0\r\nENDSEC\r\n"
    "  0\r\nSECTION\r\n  2\r\nTABLES\r\n  0\r\nTABLE\r\n  2\r\nLAYER\r\n 70\r\n     1\r\n"
    "  0\r\nLAYER\r\n  2\r\nW\xE4nde \\U+00FC\r\n 62\r\n     7\r\n  0\r\nENDTAB\r\n  "
    "0\r\nENDSEC\r\n"
    "  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n  0\r\nBLOCK\r\n  2\r\nB\r\n  0\r\nENDBLK\r\n"
    "  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\n3DFACE\r\n  5\r\n2F\r\n"
    " 10\r\n1.5\r\n 20\r\n-.25\r\n 30\r\n+3\r\n310\r\n0A1B\r\n290\r\n1\r\n  0\r\nENDSEC\r\n"
    "  0\r\nEOF\r\ntrailing junk";

std::string binaryDrawing()
{
    DxfTestBinaryWriter w(false);
    w.text(0, "SECTION").text(2, "HEADER").text(9, "$ACADVER").text(1, "AC1015");
    w.text(0, "ENDSEC").text(0, "SECTION").text(2, "ENTITIES").text(0, "TEXT").text(5, "1A");
    w.real(10, 1.5).real(20, 2.5).integer(62, 3, 2).integer(90, 4, 4).integer(160, 5, 8);
    w.integer(290, 1, 1).chunk(310, "abc").text(1001, "PE_URL").integer(1071, 9, 4);
    w.text(0, "ENDSEC").text(0, "EOF");
    return w.bytes;
}

std::string shortCodeDrawing()
{
    DxfTestBinaryWriter w(true);
    w.text(0, "SECTION").text(2, "ENTITIES").text(0, "LINE").real(10, 1).integer(70, 1, 2);
    w.text(1000, "x").integer(1071, 2, 4).text(0, "ENDSEC").text(0, "EOF");
    return w.bytes;
}

// Reads everything the way the drawing reader will: every section, record and value.
void readAll(const std::vector<char>& bytes, const DxfTextDecoder& decoder)
{
    DxfTagReader tags(std::string_view(bytes.data(), bytes.size()));
    DxfStructureReader structure(tags);
    DxfSection section;
    DxfRecord record;
    while (structure.nextSection(section))
        while (structure.nextRecord(record))
            for (const DxfTag& tag : record.tags)
            {
                tag.toDouble();
                tag.toInteger();
                tag.toHandle();
                tag.toBytes();
                decoder.decode(tag.value);
            }
    // A cut file is either refused, reported, or was cut after its EOF tag.
    EXPECT_TRUE(tags.format() == DxfTagReader::kNotDxf || !tags.issues().empty() ||
                tags.reachedEof())
        << bytes.size() << " bytes";
}

TEST(DxfTruncation, EveryPrefixReadsCleanly)
{
    const DxfTextDecoder decoder("AC1015", "ANSI_1252");
    for (const std::string& drawing : {kAsciiDrawing, binaryDrawing(), shortCodeDrawing()})
        for (std::size_t size = 0; size <= drawing.size(); ++size)
        {
            // An exact-size heap copy, so that reading one byte too far is caught by ASan.
            const std::vector<char> prefix(drawing.begin(), drawing.begin() + size);
            readAll(prefix, decoder);
        }
}
} // namespace
