/*
 * Loads small drawings, written out as lines of group codes and values, and checks both the
 * resulting database and the problems reported. A typical test builds a DxfTestLoad, which holds
 * the database and its issues, and then looks at the entities of model space or at a table record
 * found through recordNamed. Several tests also demand an empty issue list, so a new complaint
 * about a sound drawing fails them just as a wrong value does. The last test cuts two complete
 * drawings at each byte and expects every piece to load or to be refused.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <set>

#include "host/db/AcDbFace.h"
#include "host/db/AcDbLayerTable.h"
#include "host/db/AcDbRegAppTable.h"
#include "host/db/AcDbViewTable.h"
#include "host/db/AcDbViewportTable.h"
#include "host/dxf/DxfDrawingSource.h"
#include "host/dxf/DxfTestBinaryWriter.h"
#include "host/dxf/DxfTestDatabase.h"

namespace
{
// Gives null when the table is of another type or has no record of that name, so callers assert
// the result before using it. The record belongs to the database and must not be used after the
// load is gone.
template <typename Record, typename Table>
const Record* recordNamed(AcDbDatabase& db, AcDbObjectId tableId, const wchar_t* name)
{
    const auto* table = Table::cast(db.residentObject(tableId));
    AcDbObjectId id;
    if (table == nullptr || table->getAt(name, id) != Acad::eOk)
        return nullptr;
    return Record::cast(db.residentObject(id));
}

const AcDbLayerTableRecord* layerNamed(AcDbDatabase& db, const wchar_t* name)
{
    return recordNamed<AcDbLayerTableRecord, AcDbLayerTable>(db, db.layerTableId(), name);
}

TEST(DxfDatabaseReader, TakesTheHeaderVariablesTheDatabaseKeeps)
{
    const std::string text =
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\nANSI_1252\n"
        "9\n$UCSORG\n10\n1\n20\n2\n30\n3\n9\n$UCSXDIR\n10\n0\n20\n1\n30\n0\n"
        "9\n$UCSYDIR\n10\n-1\n20\n0\n30\n0\n9\n$EXTMIN\n10\n-5\n20\n-6\n30\n-7\n"
        "9\n$EXTMAX\n10\n5\n20\n6\n30\n7\n9\n$TILEMODE\n70\n0\n9\n$HANDSEED\n5\n2A\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n0\nLINE\n5\n29\n8\n0\n0\nENDSEC\n0\nEOF\n";
    const DxfTestLoad load(text);
    ASSERT_TRUE(load.db);
    EXPECT_TRUE(load.issues.empty()) << load.issues.report();
    AcDbDatabase& db = *load.db;
    EXPECT_STREQ(db.acadVersion(), L"AC1015");
    EXPECT_STREQ(db.dwgCodePage(), L"ANSI_1252");
    EXPECT_EQ(db.ucsorg().z, 3);
    EXPECT_EQ(db.ucsxdir().y, 1);
    EXPECT_EQ(db.ucsydir().x, -1);
    EXPECT_EQ(db.extmin().y, -6);
    EXPECT_EQ(db.extmax().z, 7);
    EXPECT_FALSE(db.tilemode());
    EXPECT_EQ(db.currentSpaceId(), db.paperSpaceId()) << "TILEMODE 0 works in paper space";
    // Not an exact match: objects the file lacks, such as layer 0, may take handles from the seed
    // on and push it past 2A.
    EXPECT_GE(db.handseed().value(), 0x2Au);
}

TEST(DxfDatabaseReader, AHandseedBelowTheFilesHandlesIsRaised)
{
    // The three lines cover three cases: the first 2F is kept, the second is a duplicate and the
    // third has no handle. The last two get new numbers, which must lie above 2F although the
    // header's seed of 10 is below it.
    const std::string text = "0\nSECTION\n2\nHEADER\n9\n$HANDSEED\n5\n10\n0\nENDSEC\n"
                             "0\nSECTION\n2\nENTITIES\n0\nLINE\n5\n2F\n8\n0\n0\nLINE\n5\n2F\n8\n0\n"
                             "0\nLINE\n8\n0\n0\nENDSEC\n0\nEOF\n";
    const DxfTestLoad load(text);
    ASSERT_TRUE(load.db);
    EXPECT_TRUE(load.issues.contains("$HANDSEED 10 is not above the file's largest handle 2F"));
    EXPECT_TRUE(load.issues.contains("handle 2F is used twice; a new one is used"));
    const std::vector<AcDbEntity*> lines = load.modelSpace();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->handle().value(), 0x2Fu);
    EXPECT_GT(lines[1]->handle().value(), 0x2Fu);
    EXPECT_GT(lines[2]->handle().value(), 0x2Fu);
    EXPECT_NE(lines[1]->handle(), lines[2]->handle());
    EXPECT_GT(load.db->handseed().value(), lines[2]->handle().value());
}

// Widens byte by byte, which is right for the ASCII hex digits it is used on but not for text
// beyond ASCII.
std::wstring widen(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// Lines with the given handles, after a header with the given $HANDSEED (none when empty).
std::string linesWithHandles(const std::string& seed, const std::vector<std::string>& handles)
{
    std::string text = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n";
    // An empty seed leaves the variable out altogether, which is a different case from a seed of
    // 0.
    if (!seed.empty())
        text += "9\n$HANDSEED\n5\n" + seed + "\n";
    text += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    for (const std::string& handle : handles)
        text += "0\nLINE\n5\n" + handle + "\n8\n0\n11\n1\n";
    return text + "0\nENDSEC\n0\nEOF\n";
}

// The handles of the objects added to `db` one after another, as text.
std::vector<std::wstring> addedHandles(AcDbDatabase& db, int count)
{
    std::vector<std::wstring> handles;
    for (int i = 0; i < count; ++i)
    {
        auto* line = new AcDbFace;
        AcDbObjectId id;
        // Adding the object gives it its handle and makes the database its owner, so it is closed
        // afterwards and not deleted. EXPECT is used because a failing ASSERT returns without a
        // value, which this function cannot do.
        EXPECT_EQ(db.addAcDbObject(id, line), Acad::eOk);
        handles.push_back(line->handle().text());
        line->close();
    }
    return handles;
}

// Regression: handles from 2^62 up were taken for damage and renumbered, so that a drawing of a
// converter that numbers from the top reported thousands of problems and lost its handles.
TEST(DxfDatabaseReader, EverySixtyFourBitHandleIsKept)
{
    // The seed is one above the largest handle, FFFFFFFFFFFFFFF0, and 4000000000000000 is 2^62 in
    // hexadecimal. The small 2A comes last, so file order and handle order differ.
    const DxfTestLoad load(
        linesWithHandles("FFFFFFFFFFFFFFF1", {"4000000000000000", "FFFFFFFFFFFFFFF0", "2A"}));
    ASSERT_TRUE(load.db);
    EXPECT_TRUE(load.issues.empty()) << load.issues.report();
    const std::vector<AcDbEntity*> lines = load.modelSpace();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->handle().value(), std::uint64_t{1} << 62);
    EXPECT_EQ(lines[1]->handle().text(), L"FFFFFFFFFFFFFFF0");
    EXPECT_EQ(lines[2]->handle().value(), 0x2Au);
    AcDbObjectId found;
    // The lookup uses lower-case text and must still find the same object, because a handle is a
    // number and its spelling does not count.
    ASSERT_EQ(load.db->getAcDbObjectId(found, false, AcDbHandle(L"fffffffffffffff0")), Acad::eOk);
    EXPECT_EQ(found, lines[1]->objectId());
    // The objects every drawing has were made above the file's handles, and so is the next one.
    EXPECT_GT(load.db->handseed().value(), 0xFFFFFFFFFFFFFFF0u);
    EXPECT_EQ(addedHandles(*load.db, 1), std::vector<std::wstring>{load.db->handseed().text()});
}

// The largest handle leaves no number above it: objects made while reading and later take free
// ones, never the null handle or one of the file's.
TEST(DxfDatabaseReader, TheLargestHandleLeavesFreeHandlesBelow)
{
    // With FFFFFFFFFFFFFFFF in use, counting on from the largest handle would wrap round to 0, the
    // null handle, and then reach 1 and 2, which the file uses as well. The first free number from
    // below is 3.
    const std::vector<std::string> fileHandles = {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFE", "1", "2"};
    // The seeds are none at all, one that is itself in use, and one far below the largest handle.
    // No seed can lie above that handle here, so none of the three may be reported, unlike the low
    // seed in AHandseedBelowTheFilesHandlesIsRaised.
    for (const char* seed : {"", "FFFFFFFFFFFFFFFE", "10"})
    {
        const DxfTestLoad load(linesWithHandles(seed, fileHandles));
        ASSERT_TRUE(load.db) << seed;
        EXPECT_TRUE(load.issues.empty()) << seed << "\n" << load.issues.report();
        const std::vector<AcDbEntity*> lines = load.modelSpace();
        ASSERT_EQ(lines.size(), 4u) << seed;
        // Starts with the file's four handles and then takes in each added one, so a failed insert
        // shows a clash with either group.
        std::set<std::wstring> taken;
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            EXPECT_EQ(lines[i]->handle().text(), widen(fileHandles[i])) << seed;
            taken.insert(lines[i]->handle().text());
        }
        for (const std::wstring& added : addedHandles(*load.db, 3))
        {
            EXPECT_NE(added, L"0") << seed;
            EXPECT_TRUE(taken.insert(added).second)
                << seed << ": " << std::string(added.begin(), added.end()) << " twice";
        }
    }
}

TEST(DxfDatabaseReader, HandlesBeyondSixtyFourBitsOrNotHexAreDamage)
{
    // The first has 17 digits and equals 2^64, one more than the largest handle; the second has a
    // digit beyond F; the third has a sign.
    for (const char* bad : {"10000000000000000", "12G", "-1"})
    {
        const DxfTestLoad load(linesWithHandles("", {bad, "2A"}));
        ASSERT_TRUE(load.db) << bad;
        EXPECT_TRUE(load.issues.contains(std::string("\"") + bad + "\" is no handle; ignored"))
            << bad << "\n"
            << load.issues.report();
        // Only the handle is dropped, not the line that carried it. The line's new number must be
        // above 2A, although the line with 2A comes later in the file, so new numbers have to wait
        // until the file's handles are known.
        ASSERT_EQ(load.modelSpace().size(), 2u) << bad;
        EXPECT_GT(load.modelSpace()[0]->handle().value(), 0x2Au) << bad << ": a new handle";
    }
}

TEST(DxfDatabaseReader, ReadsTheTablesTheDatabaseKeeps)
{
    // Walls has flags 5, which is 1 for frozen plus 4 for locked, and colour -3. Glass has palette
    // colour 1 and also the true colour 65280, which is 0x00FF00. LTYPE is not among the tables
    // the reader loads, and it must pass without a report.
    const std::string tables =
        "0\nSECTION\n2\nTABLES\n"
        "0\nTABLE\n2\nLAYER\n70\n2\n"
        "0\nLAYER\n2\nWalls\n70\n5\n62\n-3\n"
        "0\nLAYER\n2\nGlass\n70\n0\n62\n1\n420\n65280\n0\nENDTAB\n"
        "0\nTABLE\n2\nVIEW\n70\n1\n0\nVIEW\n2\nFront\n70\n0\n40\n10\n41\n20\n10\n1\n20\n2\n"
        "11\n0\n21\n-1\n31\n0\n12\n5\n22\n6\n32\n7\n42\n35\n50\n90\n71\n1\n0\nENDTAB\n"
        "0\nTABLE\n2\nVPORT\n70\n1\n0\nVPORT\n2\n*"
        "ACTIVE\n70\n0\n10\n0\n20\n0\n11\n1\n21\n1\n12\n3\n"
        "22\n4\n16\n1\n26\n1\n36\n1\n17\n0\n27\n0\n37\n0\n40\n8\n41\n1.5\n0\nENDTAB\n"
        "0\nTABLE\n2\nUCS\n70\n1\n0\nUCS\n2\nTilted\n70\n0\n10\n1\n20\n2\n30\n3\n11\n0\n21\n1\n31\n"
        "0\n"
        "12\n0\n22\n0\n32\n1\n0\nENDTAB\n"
        "0\nTABLE\n2\nAPPID\n70\n1\n0\nAPPID\n2\nLUMORA\n70\n0\n0\nENDTAB\n"
        "0\nTABLE\n2\nLTYPE\n70\n1\n0\nLTYPE\n2\nDASHED\n70\n0\n0\nENDTAB\n"
        "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n";
    const DxfTestLoad load(tables);
    ASSERT_TRUE(load.db);
    EXPECT_TRUE(load.issues.empty()) << load.issues.report();
    AcDbDatabase& db = *load.db;

    // Asked for in lower case, so this also checks that names are found without regard to case.
    const AcDbLayerTableRecord* walls = layerNamed(db, L"walls");
    ASSERT_TRUE(walls);
    EXPECT_EQ(walls->colorIndex(), 3);
    EXPECT_TRUE(walls->isOff()) << "a negative colour turns the layer off";
    EXPECT_TRUE(walls->isFrozen());
    EXPECT_TRUE(walls->isLocked());
    const AcDbLayerTableRecord* glass = layerNamed(db, L"Glass");
    ASSERT_TRUE(glass);
    EXPECT_EQ(glass->trueColor(), 0x00FF00u);
    // Group 420 wins over group 62: the file gives index 1, yet the index has to follow the true
    // colour.
    EXPECT_EQ(glass->colorIndex(), 3) << "the nearest palette colour of pure green";
    EXPECT_TRUE(layerNamed(db, L"0")) << "every drawing has layer 0";

    const auto* front =
        recordNamed<AcDbViewTableRecord, AcDbViewTable>(db, db.viewTableId(), L"Front");
    ASSERT_TRUE(front);
    EXPECT_EQ(front->viewDirection().y, -1);
    EXPECT_EQ(front->target().z, 7);
    EXPECT_EQ(front->width(), 20);
    EXPECT_EQ(front->centerPoint().y, 2);
    // Group 50 is in degrees in the file and in radians in the database, so 90 becomes pi / 2.
    EXPECT_NEAR(front->viewTwist(), std::numbers::pi / 2, 1e-15);
    EXPECT_TRUE(front->perspectiveEnabled());

    const auto* active = recordNamed<AcDbViewportTableRecord, AcDbViewportTable>(
        db, db.viewportTableId(), L"*Active");
    ASSERT_TRUE(active);
    EXPECT_EQ(active->height(), 8);
    // The height of 8 times the ratio of 1.5 gives 12, while the view above takes its group 41 as
    // the width itself.
    EXPECT_EQ(active->width(), 12) << "a viewport's 41 is the width-to-height ratio";
    EXPECT_EQ(active->centerPoint().x, 3);
    EXPECT_EQ(active->viewDirection().z, 1);

    // The UCS records are checked in the drawing source, not in a table of the database. The
    // reader moves them there from the plan, and the database gives access to the source as its
    // file origin.
    const auto* source = dynamic_cast<const DxfDrawingSource*>(db.fileOrigin());
    ASSERT_TRUE(source);
    ASSERT_EQ(source->ucs.size(), 1u);
    EXPECT_EQ(source->ucs[0].name, L"Tilted");
    EXPECT_EQ(source->ucs[0].yAxis.z, 1);

    // The extra parentheses keep the macro from splitting the call at the comma between the
    // template arguments.
    EXPECT_TRUE(
        (recordNamed<AcDbRegAppTableRecord, AcDbRegAppTable>(db, db.regAppTableId(), L"LUMORA")));
    // ACAD is not in the file's APPID table, so it has to be added during the load.
    EXPECT_TRUE(
        (recordNamed<AcDbRegAppTableRecord, AcDbRegAppTable>(db, db.regAppTableId(), L"ACAD")));
}

TEST(DxfDatabaseReader, AFileOfEntitiesAloneGetsWhatEveryDrawingHas)
{
    const DxfTestLoad load("0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n8\nRings\n10\n0\n20\n0\n40\n1\n"
                           "0\nCIRCLE\n8\nrings\n40\n2\n0\nENDSEC\n0\nEOF\ntrash beyond EOF");
    ASSERT_TRUE(load.db);
    AcDbDatabase& db = *load.db;
    EXPECT_FALSE(db.modelSpaceId().isNull());
    EXPECT_FALSE(db.paperSpaceId().isNull());
    EXPECT_TRUE(layerNamed(db, L"0"));
    EXPECT_TRUE(layerNamed(db, L"Rings"));
    // The second circle spells its layer in lower case, which is still the same undefined layer,
    // so a single note is due. The text after EOF must not add another.
    EXPECT_EQ(load.issues.count(), 1u) << "one note per undefined layer:\n" << load.issues.report();
    ASSERT_EQ(load.modelSpace().size(), 2u);
    EXPECT_NE(load.modelSpace()[0]->handle(), load.modelSpace()[1]->handle());
    EXPECT_FALSE(load.modelSpace()[0]->handle().isNull());
    // The layers and blocks made for this file would show up here if the change journal were not
    // emptied at the end of the load.
    AcArray<AcDbObjectId> changed;
    db.getChangedObjects(changed);
    EXPECT_EQ(changed.length(), 0) << "defaults made while reading are no changes";
}

TEST(DxfDatabaseReader, AViewportWithoutViewHeightSavedNoView)
{
    // Some writers give the viewport a name and nothing more; missing viewports are made so too.
    const DxfTestLoad load("0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nVPORT\n70\n1\n"
                           "0\nVPORT\n2\n*ACTIVE\n70\n0\n0\nENDTAB\n0\nENDSEC\n0\nEOF\n");
    ASSERT_TRUE(load.db);
    const auto* active = recordNamed<AcDbViewportTableRecord, AcDbViewportTable>(
        *load.db, load.db->viewportTableId(), L"*Active");
    ASSERT_TRUE(active);
    EXPECT_EQ(active->height(), 0) << "a height of 0 lets the host show the extents";

    // The same must hold when the file has no VPORT table at all and the record is made during the
    // load.
    const DxfTestLoad none("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
    ASSERT_TRUE(none.db);
    const auto* made = recordNamed<AcDbViewportTableRecord, AcDbViewportTable>(
        *none.db, none.db->viewportTableId(), L"*Active");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->height(), 0);
}

TEST(DxfDatabaseReader, RefusesWhatIsNoDxfFile)
{
    DxfIssues issues;
    EXPECT_FALSE(readDxfDrawingFromBytes("<html>not a drawing</html>", "page.html", issues));
    EXPECT_TRUE(issues.contains("page.html is not a DXF file")) << issues.report();

    // A path that cannot be opened is a different failure from a source that is no DXF file: it
    // gives an error code of its own, and db must stay null.
    AcDbDatabase* db = nullptr;
    EXPECT_EQ(readDxfDrawing(L"/nonexistent/drawing.dxf", db, issues), Acad::eFileNotFound);
    EXPECT_EQ(db, nullptr);
    EXPECT_TRUE(issues.contains("cannot open /nonexistent/drawing.dxf")) << issues.report();
}

// One way of storing a name: header holds the group lines that set release and code page, rawName
// the bytes as they stand in the file, and name the text they must decode to.
struct EncodingCase
{
    const char* why;
    std::string header;
    std::string rawName;
    std::wstring name;
};

// A hex escape takes in every hex digit that follows it; \xE4 and \xA4 end where they should
// because the next letter is an n. A name that goes on with a letter from a to f needs its literal
// split after the escape. In \M+182A0 the 1 selects the Japanese code page, and 82A0 are the same
// two bytes as in the Shift-JIS case.
const EncodingCase kEncodingCases[] = {
    {.why = "ANSI_1252 of a 2000 file",
     .header = "9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\nANSI_1252\n",
     .rawName = "W\xE4nde",
     .name = L"W\u00E4nde"},
    {.why = "UTF-8 from release 2007 on, whatever the code page says",
     .header = "9\n$ACADVER\n1\nAC1021\n9\n$DWGCODEPAGE\n3\nANSI_1252\n",
     .rawName = "W\xC3\xA4nde",
     .name = L"W\u00E4nde"},
    {.why = "Shift-JIS of a dos932 file",
     .header = "9\n$ACADVER\n1\nAC1012\n9\n$DWGCODEPAGE\n3\ndos932\n",
     .rawName = "\x82\xA0",
     .name = L"\u3042"},
    {.why = "\\U+ and \\M+ escapes in any release",
     .header = "9\n$ACADVER\n1\nAC1009\n",
     .rawName = "\\U+039B\\M+182A0",
     .name = L"\u039B\u3042"},
};

TEST(DxfDatabaseReader, NamesDecodeInTheFilesEncoding)
{
    for (const EncodingCase& c : kEncodingCases)
    {
        SCOPED_TRACE(c.why);
        // The raw name stands in the layer table and again in the entity. If the two decoded
        // differently, the line would name an undefined layer, and the check for an empty issue
        // list would catch the report.
        const DxfTestLoad load(
            "0\nSECTION\n2\nHEADER\n" + c.header +
            "0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\n" + c.rawName +
            "\n62\n1\n0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
            "0\nLINE\n8\n" +
            c.rawName + "\n0\nENDSEC\n0\nEOF\n");
        ASSERT_TRUE(load.db);
        EXPECT_TRUE(layerNamed(*load.db, c.name.c_str()));
        ASSERT_EQ(load.modelSpace().size(), 1u);
        EXPECT_EQ(std::wstring(load.modelSpace()[0]->layer()), c.name);
        EXPECT_TRUE(load.issues.empty()) << load.issues.report();
    }
}

std::string binaryDrawing()
{
    DxfTestBinaryWriter w(false);
    w.text(0, "SECTION").text(2, "HEADER").text(9, "$ACADVER").text(1, "AC1015").text(0, "ENDSEC");
    // The face gives only three corners. The value 2 in group 70 is the bit that hides the second
    // edge, and the PE_URL extended data carries the hyperlink.
    w.text(0, "SECTION").text(2, "ENTITIES").text(0, "3DFACE").text(5, "2A").text(8, "0");
    w.real(10, 1).real(20, 2).real(30, 3).real(11, 4).real(21, 5).real(31, 6).real(12, 7);
    w.real(22, 8).real(32, 9).integer(70, 2, 2).text(1001, "PE_URL").text(1000, "http://x.y");
    w.text(0, "ENDSEC").text(0, "EOF");
    return w.bytes;
}

TEST(DxfDatabaseReader, BinaryFilesReadLikeAsciiOnes)
{
    const DxfTestLoad load(binaryDrawing());
    ASSERT_EQ(load.modelSpace().size(), 1u) << load.issues.report();
    const auto* face = AcDbFace::cast(load.modelSpace()[0]);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->handle().value(), 0x2Au);
    // The file has no fourth corner, so the third one, with its z of 9, has to take its place.
    EXPECT_EQ(face->data().vertices[3].z, 9);
    EXPECT_TRUE(face->data().invisibleEdges[1]);
    ASSERT_EQ(face->hyperlinks().size(), 1u);
    EXPECT_STREQ(face->hyperlinks()[0].name(), L"http://x.y");
}

TEST(DxfDatabaseReader, BlocksThatContainThemselvesAreReported)
{
    // A inserts B and B inserts A, which is a cycle through another block; B also inserts itself,
    // a cycle of one. Each kind has its own wording in the report. The cycles do not stop the
    // load: the INSERT of A in model space must still be there.
    const std::string text =
        "0\nSECTION\n2\nBLOCKS\n"
        "0\nBLOCK\n2\nA\n10\n0\n20\n0\n30\n0\n0\nINSERT\n8\n0\n2\nB\n0\nENDBLK\n"
        "0\nBLOCK\n2\nB\n10\n0\n20\n0\n30\n0\n0\nINSERT\n8\n0\n2\nA\n0\nINSERT\n8\n0\n2\nB\n0\nENDB"
        "LK\n"
        "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nA\n0\nENDSEC\n0\nEOF\n";
    const DxfTestLoad load(text);
    ASSERT_TRUE(load.db);
    EXPECT_TRUE(load.issues.contains("block \"A\" contains itself through \"B\""))
        << load.issues.report();
    EXPECT_TRUE(load.issues.contains("block \"B\" contains itself:")) << load.issues.report();
    EXPECT_EQ(load.modelSpace().size(), 1u);
}

// A small drawing with a bit of everything the reader handles, for the prefix test.
std::string everything()
{
    // Counts and records must agree, because the whole drawing has to load without a report. The
    // POLYLINE is a polyface mesh, flag 64, with 71 = 3 points and 72 = 1 face: the vertices with
    // flag 192 = 64 + 128 are the points, and the one with 128 is the face joining points 1, 2 and
    // 3. In MESH the 93 counts the three 90s after it: a corner count of 2, then the corners 0 and
    // 1.
    const DxfFlavour f = DxfFlavour::kR2000;
    return dxfDrawing(
        f,
        dxfEntity(f, "3DFACE",
                  "8\n0\n10\n0\n11\n1\n12\n1\n22\n1\n1001\nACAD\n1000\nx\n1002\n{"
                  "\n1010\n1\n1020\n2\n1030\n3\n1002\n}\n") +
            dxfEntity(f, "POLYLINE", "8\n0\n66\n1\n70\n64\n71\n3\n72\n1\n") +
            dxfEntity(f, "VERTEX", "8\n0\n70\n192\n10\n1\n") +
            dxfEntity(f, "VERTEX", "8\n0\n70\n192\n20\n1\n") +
            dxfEntity(f, "VERTEX", "8\n0\n70\n192\n30\n1\n") +
            dxfEntity(f, "VERTEX", "8\n0\n70\n128\n71\n1\n72\n2\n73\n3\n") +
            dxfEntity(f, "SEQEND", "8\n0\n") +
            dxfEntity(f, "INSERT", "8\n0\n2\nB\n66\n1\n70\n2\n71\n2\n") +
            dxfEntity(f, "ATTRIB", "8\n0\n") + dxfEntity(f, "SEQEND", "8\n0\n") +
            dxfEntity(f, "MESH", "8\n0\n92\n2\n10\n0\n10\n1\n93\n3\n90\n2\n90\n0\n90\n1\n") +
            dxfEntity(f, "LWPOLYLINE", "8\n0\n90\n2\n10\n0\n20\n0\n10\n1\n20\n1\n"),
        dxfBlock(f, "B", "60", dxfEntity(f, "LINE", "8\n0\n", "60")), dxfBlockRecord("B", "60"));
}

TEST(DxfDatabaseReader, EveryPrefixOfADrawingLoadsOrIsRefused)
{
    for (const std::string& drawing : {everything(), binaryDrawing()})
    {
        {
            // The uncut drawing has to load without a report first; otherwise a report about a cut
            // one could come from the drawing itself and would prove nothing.
            const DxfTestLoad whole(drawing);
            ASSERT_TRUE(whole.db);
            EXPECT_TRUE(whole.issues.empty()) << whole.issues.report();
        }
        // Each size is a load of its own, so the running time grows roughly with the square of the
        // drawing's length. Keep additions to everything() short.
        for (std::size_t size = 0; size < drawing.size(); ++size)
        {
            // An exact-size heap copy, so that reading one byte too far is caught by ASan.
            const std::vector<char> prefix(drawing.begin(),
                                           drawing.begin() + static_cast<long>(size));
            DxfIssues issues;
            const std::unique_ptr<AcDbDatabase> db = readDxfDrawingFromBytes(
                std::string_view(prefix.data(), prefix.size()), "cut.dxf", issues);
            // Both outcomes are allowed, but each has its duty: a prefix that is recognised gives
            // a database with a model space, even when the cut falls before the first entity, and
            // one that is not recognised must be reported as no DXF file.
            if (db != nullptr)
            {
                EXPECT_FALSE(db->modelSpaceId().isNull());
                // Only the last line feed may go unnoticed: the EOF group is whole without it.
                if (size + 1 < drawing.size())
                {
                    EXPECT_GT(issues.count(), 0u) << size << " bytes: a cut file says so";
                }
            }
            else
                EXPECT_TRUE(issues.contains("is not a DXF file")) << size << " bytes";
        }
    }
}
} // namespace
