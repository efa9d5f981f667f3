/*
 * Checks that reading ENTITIES in pieces on several threads gives the same drawing as one reader.
 * Generated drawings, whole or damaged on purpose, are read with different thread counts, turned
 * into text and compared. A second test calls the piece reader directly with a section start it
 * works out itself, and looks at the returned position and the plan.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/db/AcDbFace.h"
#include "host/db/AcDbHandle.h"
#include "host/dxf/DxfDatabaseReader.h"
#include "host/dxf/DxfDrawingSource.h"
#include "host/dxf/DxfEntityPieces.h"
#include "host/dxf/DxfTestDatabase.h"
#include "host/rx/AcRxClass.h"
#include "host/win/WideText.h"

namespace
{
// What a reader made of a drawing, as text: every entity of model space with its class, handle,
// layer, colour, record place and corners, the database's handle seed, and every remark.
std::string readAs(const std::string& text, unsigned threads)
{
    // The source belongs to this call, so the record places printed below come from this reading
    // alone.
    DxfDrawingSource source;
    source.sourceName = "pieces.dxf";
    EXPECT_TRUE(source.file.assign(text));
    AcDbDatabase db(false);
    DxfIssues issues;
    // Pieces of a few hundred bytes, so that a small drawing is cut many times.
    const DxfDatabaseReader::Options options{.threads = threads, .pieceMinimumBytes = 64};
    // A failed reading also becomes text, so two readings that fail must fail with the same
    // remarks.
    if (!DxfDatabaseReader::read(source, db, issues, options))
        return "not read: " + issues.report();
    std::string out = "seed " + std::to_string(db.handseed().value()) + "\n";
    for (const AcDbEntity* entity : dxfEntitiesOf(db, db.modelSpaceId()))
    {
        // The record place is an offset in the whole text. A piece that counted from its own
        // beginning would show up here even if its entities were right.
        out += wideToUtf8(entity->isA()->name()) + " " + std::to_string(entity->handle().value()) +
               " " + wideToUtf8(entity->layer()) + " " + std::to_string(entity->colorIndex()) +
               " @" + std::to_string(source.recordOf(entity->objectId()));
        if (const AcDbFace* face = AcDbFace::cast(entity))
            for (const AcGePoint3d& p : face->data().vertices)
                out += " " + std::to_string(p.x) + "," + std::to_string(p.y) + "," +
                       std::to_string(p.z);
        out += "\n";
    }
    // Remarks come last, and their text has to agree too: a section given up by the pieces must
    // not be reported twice or at another line.
    return out + issues.report();
}

// Faces, lines, polylines with their vertices, inserts with attributes and comments, in turns:
// cuts fall anywhere, also inside the sequences.
std::string mixedEntities(int count)
{
    const DxfFlavour f = DxfFlavour::kR2000;
    std::string out;
    // The running number goes into the coordinates or texts, so neighbours of one kind differ.
    // Five kinds take turns, and a count that is a multiple of five holds equally many of each.
    for (int i = 0; i < count; ++i)
    {
        const std::string n = std::to_string(i);
        switch (i % 5)
        {
        case 0:
            // Layer and colour cycle with different periods, 3 and 7. For i = 5 the face lies on
            // L2 with colour 6, and its corners have x 5, 5.5, 5.5 and 5.
            out += dxfEntity(f, "3DFACE",
                             "  8\nL" + std::to_string(i % 3) + "\n 62\n" +
                                 std::to_string(1 + i % 7) + "\n100\nAcDbFace\n 10\n" + n +
                                 "\n 20\n0\n 30\n0\n 11\n" + n + ".5\n 21\n0\n 31\n0\n 12\n" + n +
                                 ".5\n 22\n1\n 32\n0.25\n 13\n" + n + "\n 23\n1\n 33\n0\n");
            break;
        case 1:
            // Extended data: the pieces' threads cast the entities they make.
            out += dxfEntity(f, "LINE",
                             "  8\n0\n 39\n2\n 10\n" + n + "\n 20\n1\n 11\n2\n 21\n3\n" +
                                 "1001\nACAD\n1000\nline " + n + "\n");
            break;
        case 2:
            // Groups 71 and 72 announce three vertices and one face. The three records with
            // coordinates and the one with indices 1, 2, 3 match that, so the sequence itself
            // gives no cause for a remark.
            out +=
                dxfEntity(f, "POLYLINE", "  8\nL1\n 66\n1\n 70\n64\n 71\n3\n 72\n1\n") +
                dxfEntity(f, "VERTEX", "  8\nL1\n 10\n0\n 20\n0\n 30\n" + n + "\n 70\n192\n") +
                dxfEntity(f, "VERTEX", "  8\nL1\n 10\n1\n 20\n0\n 30\n0\n 70\n192\n") +
                dxfEntity(f, "VERTEX", "  8\nL1\n 10\n1\n 20\n1\n 30\n0\n 70\n192\n") +
                dxfEntity(f, "VERTEX",
                          "  8\nL1\n 10\n0\n 20\n0\n 30\n0\n 70\n128\n 71\n1\n 72\n2\n 73\n3\n") +
                dxfEntity(f, "SEQEND", "  8\nL1\n");
            break;
        case 3:
            // The comment stands between two records, where the piece reader has to skip it.
            // ATTRIB and SEQEND may not begin a piece, so a cut that lands on them moves on to a
            // later record.
            out +=
                "999\na comment " + n + "\n" +
                dxfEntity(f, "INSERT",
                          "  8\n0\n 66\n1\n  2\nDoor\n 10\n" + n + "\n 20\n0\n 30\n0\n") +
                dxfEntity(f, "ATTRIB", "  8\n0\n 10\n0\n 20\n0\n  1\nvalue " + n + "\n  2\nTAG\n") +
                dxfEntity(f, "SEQEND", "  8\n0\n");
            break;
        default:
            out += dxfEntity(f, "CIRCLE", "  8\nL2\n 10\n" + n + "\n 20\n2\n 40\n0.5\n");
            break;
        }
    }
    return out;
}

// The inserts name the block Door, so the drawing carries its definition and its block record,
// both made with the same "30".
std::string drawingWith(const std::string& entities)
{
    const DxfFlavour f = DxfFlavour::kR2000;
    return dxfDrawing(f, entities, dxfBlock(f, "Door", "30", ""), dxfBlockRecord("Door", "30"));
}

struct PiecesCase
{
    // Printed when a comparison fails, to tell which drawing it was.
    const char* why;
    std::string text;
};

// A clean drawing, then 300 ENTITIES sections that never end, each with entities of its own.
std::string repeatedUnendedSections(const std::string& clean)
{
    // The last EOF is cut off so that the added sections come before it, and one is put back at
    // the end. The search from the first unended section finds no ENDSEC; that answer also holds
    // for the later starts when the same EndSearch is passed along.
    std::string text = clean.substr(0, clean.rfind("  0\nEOF"));
    for (int i = 0; i < 300; ++i)
        text += "  0\nSECTION\n  2\nENTITIES\n" + mixedEntities(3);
    return text + "  0\nEOF\n";
}

TEST(DxfEntityPieces, ADrawingReadInPiecesIsTheDrawingReadWhole)
{
    const std::string clean = drawingWith(mixedEntities(400));
    std::string crlf;
    for (const char c : clean)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // The text goes in just after a line feed, so it becomes a line of its own where a group code
    // is expected.
    std::string damaged = clean;
    damaged.insert(damaged.find("\n0\nCIRCLE", damaged.size() / 2) + 1, "xyz\n");
    // The nine characters are the 0, SEQEND and their two line feeds. The rest of that record
    // stays and falls to the record before it.
    std::string open = clean;
    open.erase(open.find("\n0\nSEQEND", open.size() / 3) + 1, 9); // a polyline that never ends
    const PiecesCase cases[] = {
        {.why = "a clean drawing", .text = clean},
        {.why = "CR LF line endings", .text = crlf},
        {.why = "a damaged line: read as usual, reported at its line", .text = damaged},
        {.why = "a polyline without its end", .text = open},
        {.why = "too small to share", .text = drawingWith(mixedEntities(2))},
        {.why = "regression, repeated section headers without ENDSEC: the end is searched once "
                "for them all (it was searched to the end of the file for each)",
         .text = repeatedUnendedSections(clean)},
    };
    for (const PiecesCase& c : cases)
    {
        // With one thread the piece reader declines at once, so this is the ordinary reader's
        // result. Four and seven threads then put the cuts in different places.
        const std::string whole = readAs(c.text, 1);
        EXPECT_EQ(readAs(c.text, 4), whole) << c.why;
        EXPECT_EQ(readAs(c.text, 7), whole) << c.why;
    }
}

TEST(DxfEntityPieces, TakesACleanSectionAndLeavesADamagedOne)
{
    // The comparison above holds also when nothing is read in pieces; this pins that a clean
    // section is, and a damaged one is not.
    const std::string clean = drawingWith(mixedEntities(200));
    const std::size_t name = clean.find("ENTITIES\n");
    // Nine is the length of the name with its line feed, so the start is the first group code line
    // of the section.
    const std::size_t start = name + 9;
    // Lines count from 1: the line feeds before the start, plus one. A line of 0 would make the
    // piece reader decline.
    const DxfPosition at{start, static_cast<std::size_t>(
                                    std::count(clean.begin(), clean.begin() + start, '\n') + 1)};
    // The map may be empty but must be given, since a null pointer also makes it decline.
    const std::map<std::string, std::wstring> classes;
    const DxfEntityPieces::Section section{clean, at, "AC1015", "ANSI_1252", &classes};
    DxfLoadPlan plan;
    const std::optional<DxfPosition> end = DxfEntityPieces::read(section, plan, 4, 64);
    ASSERT_TRUE(end.has_value());
    // The position is the start of the 0 line, padding included, not that of the word ENDSEC.
    EXPECT_EQ(clean.substr(end->offset, 12), "  0\nENDSEC\n ");
    EXPECT_EQ(end->line, static_cast<std::size_t>(
                             std::count(clean.begin(), clean.begin() + end->offset, '\n') + 1));
    // Forty of each kind; vertices, attributes and SEQEND records add nothing to the count.
    EXPECT_EQ(plan.entities.size(), 200u) << "a polyline and an insert are one entity each";

    std::string damaged = clean;
    // The inserted 1 becomes a group code and takes the following 0 as its value, which leaves
    // LINE where a code is expected.
    damaged.insert(damaged.find("\n0\nLINE", damaged.size() / 2) + 1, "  1\n");
    DxfLoadPlan untouched;
    const DxfEntityPieces::Section broken{damaged, at, "AC1015", "ANSI_1252", &classes};
    EXPECT_FALSE(DxfEntityPieces::read(broken, untouched, 4, 64).has_value());
    // Pieces without damage may have been read in full, but entities join the plan only after
    // every piece has succeeded.
    EXPECT_TRUE(untouched.entities.empty());
}
} // namespace
