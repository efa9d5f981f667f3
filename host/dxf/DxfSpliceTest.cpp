/*
 * Tests saving a DXF drawing by splicing changed extended data into the bytes it was read from. A
 * typical test writes a small drawing into its own folder, opens it, attaches data to an entity,
 * saves, and then checks the file twice: as text against what was there before, and by reading it
 * again as a drawing. The helpers that attach data make their drawing the working one, a global
 * state that is cleared after each test. Other tests cover saves that must be refused and must
 * leave the file as it was. The last one has a separate Python reader audit saved files and is
 * skipped when that reader or the sample drawings are absent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

#include "host/db/AcDbHostApplicationServices.h"
#include "host/db/AcDbLine.h"
#include "host/db/AcDbRegAppTable.h"
#include "host/db/AdsCodes.h"
#include "host/db/acdbOpen.h"
#include "host/db/acdbRegApp.h"
#include "host/db/acutRb.h"
#include "host/dxf/DxfFileLayout.h"
#include "host/dxf/DxfTagWriter.h"
#include "host/dxf/DxfTestBinaryWriter.h"
#include "host/dxf/DxfTestDatabase.h"
#include "host/win/WideText.h"

namespace
{
namespace fs = std::filesystem;

// The key under which the helpers store and look up their data. The Python script in check()
// spells the same name out again, so both must change together.
const wchar_t* const kApp = L"VRML_Application";

std::string readText(const fs::path& path)
{
    // Binary mode keeps line endings and binary drawings byte for byte, which the comparisons with
    // the original rely on. A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeText(const fs::path& path, const std::string& text)
{
    // The stream is a temporary, so the file is flushed and closed before the function returns and
    // can be opened at once. Existing content is replaced.
    std::ofstream(path, std::ios::binary) << text;
}

// A folder of its own per test, removed afterwards.
class DxfSplice : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The process id and the test name together keep tests that run at the same time in
        // separate folders.
        m_folder = fs::temp_directory_path() /
                   ("lumora_dxf_splice_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder under the same process id, and its files
        // would be taken for this test's.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        // The drawings are locals of the test body and are gone by now, so the working pointer set
        // by writeMaterial() or writeText() must not stay behind for the next test.
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        // With an error code the removal does not throw, so a folder that cannot be deleted does
        // not fail the test.
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    // Writes an input file into the test's folder and returns its path. A file of that name is
    // overwritten, which lets a loop use one name for several drawings.
    fs::path file(const std::string& name, const std::string& text)
    {
        const fs::path path = m_folder / name;
        writeText(path, text);
        return path;
    }

    // Reads a drawing and hands its ownership to the caller. The expectation does not stop the
    // test, so the result may be null and callers assert it before use.
    static std::unique_ptr<AcDbDatabase> open(const fs::path& path, DxfIssues& issues)
    {
        AcDbDatabase* db = nullptr;
        EXPECT_EQ(readDxfDrawing(path.wstring().c_str(), db, issues), Acad::eOk) << issues.report();
        return std::unique_ptr<AcDbDatabase>(db);
    }

    // Inputs, backups and the check script all go here, so removing this one folder cleans up
    // after a test.
    fs::path m_folder;
};

// Stores material values as the material command does: registers the application in the working
// drawing, then sets the six items on the entity.
Acad::ErrorStatus writeMaterial(AcDbDatabase& db, AcDbObjectId id, double ambient, int emissive)
{
    // acdbRegApp() takes only a name and registers it in the working drawing, so `db` has to be
    // made that first. It stays the working drawing after the return.
    acdbHostApplicationServices()->setWorkingDatabase(&db);
    // Registering the name again in the same drawing must give RTNORM too: the test of the second
    // save comes through here three times with one drawing.
    if (acdbRegApp(kApp) != RTNORM)
        return Acad::eInvalidInput;
    // The chain starts with the application name (1001), followed by a real (1040), two integers
    // (1071) and two reals (1040). The expected lines in the tests follow this order.
    resbuf* chain = acutNewRb(AcDb::kDxfRegAppName);
    acutNewString(kApp, chain->resval.rstring);
    resbuf* tail = chain;
    // Links a new item behind the last one and returns it for its value to be filled in. `tail` is
    // captured by reference, so the next call continues from there.
    const auto append = [&tail](int code) -> resbuf&
    {
        tail->rbnext = acutNewRb(code);
        tail = tail->rbnext;
        return *tail;
    };
    append(AcDb::kDxfXdReal).resval.rreal = ambient;
    append(AcDb::kDxfXdInteger32).resval.rlong = emissive;
    // Appears in the saved file in decimal, as 65280.
    append(AcDb::kDxfXdInteger32).resval.rlong = 0x00FF00;
    append(AcDb::kDxfXdReal).resval.rreal = 0.5;
    append(AcDb::kDxfXdReal).resval.rreal = 0.25;
    AcDbEntity* entity = nullptr;
    Acad::ErrorStatus status = acdbOpenAcDbEntity(entity, id, AcDb::kForWrite);
    if (status == Acad::eOk)
    {
        // The entity is closed only if it was opened, and before the return, so that the save that
        // follows does not meet it open for writing.
        status = entity->setXData(chain);
        entity->close();
    }
    // The chain still belongs to this function after setXData() and is freed whether or not the
    // entity could be opened.
    acutRelRb(chain);
    return status;
}

// The ambient intensity stored under the application, or -1.
double storedAmbient(AcDbEntity& entity)
{
    // The first item of the returned chain is the application name, so the ambient value is the
    // second. A missing chain, a chain with only the name or a second item of another type gives
    // -1, which no test stores.
    resbuf* chain = entity.xData(kApp);
    const double value = chain && chain->rbnext && chain->rbnext->restype == AcDb::kDxfXdReal
                             ? chain->rbnext->resval.rreal
                             : -1;
    // The value has been copied out by now; the chain belongs to the caller of xData() and is
    // freed here.
    acutRelRb(chain);
    return value;
}

// Splits at LF without trimming, so "  0" and "0" are different lines to the tests and a CR would
// stay in its line. A final LF gives no extra empty line: "a\nb\n" is two lines.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The lines only one side has, each side sorted: a longest common subsequence of lines sets
// apart what the writer changed.
struct LineDiff
{
    // Sorted lists lose where a line stood. That new data went to the right entity is checked by
    // reading the file again.
    std::vector<std::string> removed;
    std::vector<std::string> added;
};

LineDiff diff(const std::string& before, const std::string& after)
{
    const std::vector<std::string> a = lines(before);
    const std::vector<std::string> b = lines(after);
    // common[i][j] is the length of the longest common subsequence of a from i on and b from j on.
    // The extra row and column stay 0 for an exhausted side, and filling runs from the end because
    // each cell needs its right and lower neighbours. The cost is the product of both line counts,
    // so this suits small drawings.
    std::vector<std::vector<int>> common(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    for (std::size_t i = a.size(); i-- > 0;)
        for (std::size_t j = b.size(); j-- > 0;)
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1
                                        : std::max(common[i + 1][j], common[i][j + 1]);
    LineDiff d;
    std::size_t i = 0;
    std::size_t j = 0;
    // Equal lines are passed on both sides; otherwise the line is dropped whose loss keeps the
    // longer common rest, with ties going to `added`. For {1040, 0.5} against {1040, 0.125} the
    // first lines match, then the tie adds 0.125, and with b used up 0.5 is removed. The bounds
    // are tested first so that common[i + 1] is not read past the last row.
    while (i < a.size() || j < b.size())
    {
        if (i < a.size() && j < b.size() && a[i] == b[j])
        {
            ++i;
            ++j;
        }
        else if (j < b.size() && (i == a.size() || common[i][j + 1] >= common[i + 1][j]))
            d.added.push_back(b[j++]);
        else
            d.removed.push_back(a[i++]);
    }
    std::sort(d.removed.begin(), d.removed.end());
    std::sort(d.added.begin(), d.added.end());
    return d;
}

// Lets a test list the expected lines in the order of the file, while diff() delivers them sorted.
// The argument is a copy, so the caller's list is not changed.
std::vector<std::string> sorted(std::vector<std::string> lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The circle already carries data of ACAD and comes after a line that is not touched. The save may
// add the new group behind the ACAD one, add one APPID record and replace the seed; a reformatted
// number or code elsewhere would show up in the difference.
TEST_F(DxfSplice, MaterialDataChangesOnlyItsGroupsTheAppIdTableAndTheHandseed)
{
    const DxfFlavour f = DxfFlavour::kR2000;
    const std::string original = dxfDrawing(
        f, dxfEntity(f, "LINE", "  8\n0\n 10\n1\n 20\n2\n 30\n3\n 11\n4\n 21\n5\n 31\n6\n") +
               dxfEntity(f, "CIRCLE", "  8\n0\n 40\n1\n1001\nACAD\n1000\nkeep me\n"));
    const fs::path path = file("house.dxf", original);
    DxfIssues issues;
    std::unique_ptr<AcDbDatabase> db = open(path, issues);
    ASSERT_TRUE(db);
    const std::vector<AcDbEntity*> entities = dxfEntitiesOf(*db, db->modelSpaceId());
    ASSERT_EQ(entities.size(), 2u);
    const AcDbObjectId circle = entities[1]->objectId();
    ASSERT_EQ(writeMaterial(*db, circle, 0.75, 0x0000FF), Acad::eOk);
    ASSERT_EQ(saveDxfDrawing(db.get(), issues), Acad::eOk) << issues.report();

    const std::string saved = readText(path);
    EXPECT_EQ(readText(path.string() + ".bak"), original) << "the previous file is kept";
    const std::string seed = DxfTagWriter::hex(db->handseed().value());
    // The new APPID record is expected to hold the last handle given out, one below the seed. Both
    // are taken from the drawing after the save, so the test does not fix their numbers.
    const std::string appHandle = DxfTagWriter::hex(db->handseed().value() - 1);
    const LineDiff d = diff(original, saved);
    EXPECT_EQ(d.removed, (std::vector<std::string>{"10000"})) << "only the old $HANDSEED";
    // Codes are expected padded to three places, as this drawing writes them. The 0x0000FF passed
    // above comes out as 255.
    EXPECT_EQ(d.added,
              sorted({seed,
                      // The new APPID record.
                      "  0", "APPID", "  5", appHandle, "330", "9", "100", "AcDbSymbolTableRecord",
                      "100", "AcDbRegAppTableRecord", "  2", "VRML_Application", " 70", "0",
                      // The circle's new data, after its ACAD data.
                      "1001", "VRML_Application", "1040", "0.75", "1071", "255", "1071", "65280",
                      "1040", "0.5", "1040", "0.25"}));

    DxfIssues again;
    std::unique_ptr<AcDbDatabase> reread = open(path, again);
    EXPECT_TRUE(again.empty()) << again.report();
    const std::vector<AcDbEntity*> read = dxfEntitiesOf(*reread, reread->modelSpaceId());
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(storedAmbient(*read[1]), 0.75);
    // One group of ACAD and one of the new application.
    EXPECT_EQ(read[1]->xDataGroups().groups().size(), 2u) << "the ACAD data stays";
}

// Regression: handles from 2^62 up were renumbered when read, so the material went to an entity
// the saved file did not know by that handle.
TEST_F(DxfSplice, HandlesAtTheTopOfTheRangeSurviveASave)
{
    const DxfFlavour f = DxfFlavour::kR2000;
    std::string original = dxfDrawing(
        f, "  0\nCIRCLE\n  5\nFFFFFFFFFFFFFFF0\n330\n1F\n100\nAcDbEntity\n  8\n0\n 40\n1\n"
           "  0\nCIRCLE\n  5\n4000000000000000\n330\n1F\n100\nAcDbEntity\n  8\n0\n 40\n2\n");
    const std::string oldSeed = "$HANDSEED\n  5\n10000\n";
    // The seed has to lie above the highest handle in use, FFFFFFFFFFFFFFF0, so it is raised to
    // the next one. If the drawing made by the helper no longer had this exact text, find() would
    // give npos and replace() would throw instead of letting the test run on a wrong input.
    original.replace(original.find(oldSeed), oldSeed.size(), "$HANDSEED\n  5\nFFFFFFFFFFFFFFF1\n");
    const fs::path path = file("top.dxf", original);
    DxfIssues issues;
    std::unique_ptr<AcDbDatabase> db = open(path, issues);
    ASSERT_TRUE(db);
    EXPECT_TRUE(issues.empty()) << issues.report();
    AcDbObjectId top;
    // Looked up by handle and not by position, because a handle changed while reading is just what
    // this must notice.
    ASSERT_EQ(db->getAcDbObjectId(top, false, AcDbHandle(0xFFFFFFFFFFFFFFF0)), Acad::eOk);
    ASSERT_EQ(writeMaterial(*db, top, 0.75, 0x0000FF), Acad::eOk);
    ASSERT_EQ(saveDxfDrawing(db.get(), issues), Acad::eOk) << issues.report();
    const std::string saved = readText(path);
    EXPECT_EQ(diff(original, saved).removed, (std::vector<std::string>{"FFFFFFFFFFFFFFF1"}))
        << "only the old seed";
    // Reads the seed straight from the saved bytes, apart from the drawing reader, and compares it
    // with the seed in memory.
    EXPECT_EQ(DxfFileLayout::scan(saved, {}).handseed, db->handseed().value());

    DxfIssues again;
    std::unique_ptr<AcDbDatabase> reread = open(path, again);
    EXPECT_TRUE(again.empty()) << again.report();
    const std::vector<AcDbEntity*> read = dxfEntitiesOf(*reread, reread->modelSpaceId());
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->handle().text(), L"FFFFFFFFFFFFFFF0");
    EXPECT_EQ(storedAmbient(*read[0]), 0.75);
    // This handle is exactly 2^62, the lower end of the range that must survive.
    EXPECT_EQ(read[1]->handle().text(), L"4000000000000000");
    EXPECT_GT(reread->handseed(), db->handseed()) << "above the new APPID record";
}

// The first save gives the second entity its data. The second save then changes one value there
// and adds a whole group to the entity before it, so one edit replaces lines and another inserts
// them.
TEST_F(DxfSplice, ASecondSaveReplacesTheGroupWrittenByTheFirst)
{
    const DxfFlavour f = DxfFlavour::kR2000;
    const fs::path path = file("twice.dxf", dxfDrawing(f, dxfEntity(f, "3DFACE", "  8\n0\n") +
                                                              dxfEntity(f, "LINE", "  8\n0\n")));
    DxfIssues issues;
    std::unique_ptr<AcDbDatabase> db = open(path, issues);
    ASSERT_TRUE(db);
    const std::vector<AcDbEntity*> entities = dxfEntitiesOf(*db, db->modelSpaceId());
    ASSERT_EQ(writeMaterial(*db, entities[1]->objectId(), 0.5, 1), Acad::eOk);
    ASSERT_EQ(saveDxfDrawing(db.get(), issues), Acad::eOk) << issues.report();
    const std::string first = readText(path);

    // Records after the first edits have moved: the second save must find them where they are now.
    ASSERT_EQ(writeMaterial(*db, entities[1]->objectId(), 0.125, 1), Acad::eOk);
    // This entity comes first in the file, so its new group goes in ahead of the one being
    // replaced.
    ASSERT_EQ(writeMaterial(*db, entities[0]->objectId(), 0.375, 1), Acad::eOk);
    ASSERT_EQ(saveDxfDrawing(db.get(), issues), Acad::eOk) << issues.report();
    const LineDiff d = diff(first, readText(path));
    // Only the ambient line of the existing group differs. The application is already registered,
    // so there is no further APPID record and no new seed in either list.
    EXPECT_EQ(d.removed, (std::vector<std::string>{"0.5"}));
    EXPECT_EQ(d.added, sorted({"0.125", "1001", "VRML_Application", "1040", "0.375", "1071", "1",
                               "1071", "65280", "1040", "0.5", "1040", "0.25"}));
    // The backup holds the state before the latest save, not the drawing the test began with.
    EXPECT_EQ(readText(path.string() + ".bak"), first);

    DxfIssues again;
    std::unique_ptr<AcDbDatabase> reread = open(path, again);
    const std::vector<AcDbEntity*> read = dxfEntitiesOf(*reread, reread->modelSpaceId());
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(storedAmbient(*read[0]), 0.375);
    EXPECT_EQ(storedAmbient(*read[1]), 0.125);
}

// With no table to extend, the save has to write a whole TABLES section with an APPID table. As
// the table is new, it also gets the ACAD record, and its 70 group counts both records.
TEST_F(DxfSplice, AFileWithoutTablesGetsAnAppIdTable)
{
    const DxfFlavour f = DxfFlavour::kR12;
    const std::string original =
        dxfDrawing(f, dxfEntity(f, "3DFACE", "8\n0\n10\n0\n11\n1\n12\n1\n"));
    const fs::path path = file("old.dxf", original);
    DxfIssues issues;
    std::unique_ptr<AcDbDatabase> db = open(path, issues);
    ASSERT_TRUE(db);
    ASSERT_EQ(writeMaterial(*db, dxfEntitiesOf(*db, db->modelSpaceId())[0]->objectId(), 0.5, 2),
              Acad::eOk);
    ASSERT_EQ(saveDxfDrawing(db.get(), issues), Acad::eOk) << issues.report();
    const LineDiff d = diff(original, readText(path));
    // This drawing has no seed line to replace, so the save only adds lines.
    EXPECT_TRUE(d.removed.empty());
    // The new records carry their handles, so that they take no number in front of the
    // entities' when the file is read again.
    EXPECT_EQ(d.added, sorted({"0",    "SECTION",
                               "2",    "TABLES",
                               "0",    "TABLE",
                               "2",    "APPID",
                               "5",    "5",
                               "70",   "2",
                               "0",    "APPID",
                               "5",    "A",
                               "2",    "ACAD",
                               "70",   "0",
                               "0",    "APPID",
                               "5",    "C",
                               "2",    "VRML_Application",
                               "70",   "0",
                               "0",    "ENDTAB",
                               "0",    "ENDSEC",
                               "1001", "VRML_Application",
                               "1040", "0.5",
                               "1071", "2",
                               "1071", "65280",
                               "1040", "0.5",
                               "1040", "0.25"}))
        << "release 12 records without handles or subclass markers";
    DxfIssues again;
    std::unique_ptr<AcDbDatabase> reread = open(path, again);
    EXPECT_TRUE(again.empty()) << again.report();
    EXPECT_EQ(storedAmbient(*dxfEntitiesOf(*reread, reread->modelSpaceId())[0]), 0.5);
    // Compares the reread handle with the one still in memory: the added table must not shift the
    // number the entity gets.
    EXPECT_EQ(dxfEntitiesOf(*reread, reread->modelSpaceId())[0]->handle().value(),
              dxfEntitiesOf(*db, db->modelSpaceId())[0]->handle().value())
        << "the entity keeps the handle it was read with";
}

// Stores one text value under the application.
Acad::ErrorStatus writeText(AcDbDatabase& db, AcDbObjectId id, const wchar_t* text)
{
    acdbHostApplicationServices()->setWorkingDatabase(&db);
    acdbRegApp(kApp);
    // The chain has two items, the application name (1001) and one string (1000), so a reader
    // finds one group with a single item.
    resbuf* chain = acutNewRb(AcDb::kDxfRegAppName);
    acutNewString(kApp, chain->resval.rstring);
    chain->rbnext = acutNewRb(AcDb::kDxfXdAsciiString);
    acutNewString(text, chain->rbnext->resval.rstring);
    AcDbEntity* entity = nullptr;
    Acad::ErrorStatus status = acdbOpenAcDbEntity(entity, id, AcDb::kForWrite);
    if (status == Acad::eOk)
    {
        status = entity->setXData(chain);
        entity->close();
    }
    // As in writeMaterial(), the chain is freed here after both outcomes of the open.
    acutRelRb(chain);
    return status;
}

TEST_F(DxfSplice, TextKeepsEveryCharacterInTheFilesEncoding)
{
    // Holds an umlaut, a Greek letter, a character above U+FFFF, and a line feed, tab, backslash
    // and quote. The line feed matters most, as a raw one would end the value in a file made of
    // lines.
    const std::wstring text = L"T\u00FCr \u039B \U0001F600\nnext line\t\\ \"";
    // Release 12 text has to carry the characters as escapes, while AC1021 stores them as UTF-8.
    // Both ways must give back the same string.
    const std::pair<const char*, std::string> drawings[] = {
        {"release 12: escapes", dxfDrawing(DxfFlavour::kR12, "0\nLINE\n8\n0\n")},
        {"release 2007: UTF-8",
         "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1021\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
         "0\nLINE\n5\n2A\n8\n0\n0\nENDSEC\n0\nEOF\n"},
    };
    for (const auto& [why, drawing] : drawings)
    {
        SCOPED_TRACE(why);
        // Both rounds use the same name, so the second overwrites the first file and its save
        // meets the backup the first round left.
        const fs::path path = file("text.dxf", drawing);
        DxfIssues issues;
        std::unique_ptr<AcDbDatabase> db = open(path, issues);
        ASSERT_TRUE(db);
        ASSERT_EQ(
            writeText(*db, dxfEntitiesOf(*db, db->modelSpaceId())[0]->objectId(), text.c_str()),
            Acad::eOk);
        ASSERT_EQ(saveDxfDrawing(db.get(), issues), Acad::eOk) << issues.report();
        DxfIssues again;
        std::unique_ptr<AcDbDatabase> reread = open(path, again);
        // An unescaped line feed would split the value, its second half would be read as a group
        // code, and the reader would report it.
        EXPECT_TRUE(again.empty()) << "the line feed inside the text is escaped:\n"
                                   << again.report();
        // The groups are referenced inside an entity of `reread`, which has to stay alive until
        // the checks below are done.
        const std::vector<AcDbXDataGroup>& groups =
            dxfEntitiesOf(*reread, reread->modelSpaceId())[0]->xDataGroups().groups();
        ASSERT_EQ(groups.size(), 1u);
        ASSERT_EQ(groups[0].items.size(), 1u);
        EXPECT_EQ(groups[0].items[0].text, text);
    }
}

AcDbObjectId recordNamed(AcDbDatabase& db, const wchar_t* name)
{
    // Without an APPID table the id keeps its default value. The status of getAt() is dropped
    // because the caller asks only whether the id is null.
    AcDbObjectId id;
    if (const auto* apps = AcDbRegAppTable::cast(db.residentObject(db.regAppTableId())))
        apps->getAt(name, id);
    return id;
}

// The drawing is built tag by tag with a seed, an APPID table and one face. The changes must go in
// as binary groups, which the reread proves, since lines of text among them would not read as
// tags.
TEST_F(DxfSplice, BinaryFilesAreSplicedInTheirOwnForm)
{
    DxfTestBinaryWriter w(false);
    w.text(0, "SECTION").text(2, "HEADER").text(9, "$ACADVER").text(1, "AC1015");
    // The handles used below, 9, 12 and 2A, all lie under this seed of 100; like the seed they are
    // hexadecimal.
    w.text(9, "$HANDSEED").text(5, "100").text(0, "ENDSEC");
    w.text(0, "SECTION").text(2, "TABLES").text(0, "TABLE").text(2, "APPID").text(5, "9");
    w.text(330, "0").text(100, "AcDbSymbolTable").integer(70, 1, 2);
    w.text(0, "APPID").text(5, "12").text(330, "9").text(100, "AcDbSymbolTableRecord");
    w.text(100, "AcDbRegAppTableRecord").text(2, "ACAD").integer(70, 0, 2).text(0, "ENDTAB");
    w.text(0, "ENDSEC").text(0, "SECTION").text(2, "ENTITIES").text(0, "3DFACE").text(5, "2A");
    w.text(8, "0").real(10, 1).real(11, 2).real(12, 3).real(22, 1).text(0, "ENDSEC");
    w.text(0, "EOF");
    const fs::path path = file("binary.dxf", w.bytes);
    DxfIssues issues;
    std::unique_ptr<AcDbDatabase> db = open(path, issues);
    ASSERT_TRUE(db);
    ASSERT_EQ(writeMaterial(*db, dxfEntitiesOf(*db, db->modelSpaceId())[0]->objectId(), 0.625, 7),
              Acad::eOk);
    ASSERT_EQ(saveDxfDrawing(db.get(), issues), Acad::eOk) << issues.report();
    const std::string saved = readText(path);
    // The saved file must still begin with the binary signature. Comparing lines would mean
    // nothing here, so the bytes and the reread drawing are checked instead.
    EXPECT_EQ(saved.substr(0, DxfBinaryScanner::kSentinel.size()), DxfBinaryScanner::kSentinel);
    EXPECT_EQ(readText(path.string() + ".bak"), w.bytes);

    DxfIssues again;
    std::unique_ptr<AcDbDatabase> reread = open(path, again);
    EXPECT_TRUE(again.empty()) << again.report();
    EXPECT_EQ(storedAmbient(*dxfEntitiesOf(*reread, reread->modelSpaceId())[0]), 0.625);
    EXPECT_FALSE(recordNamed(*reread, kApp).isNull());
    EXPECT_EQ(DxfFileLayout::scan(saved, {}).handseed, db->handseed().value())
        << "$HANDSEED is above the handle of the new APPID record";
}

// First come targets that cannot be written, then one that exists. The refused attempts must leave
// the changes pending, so that the later save still has something to write.
TEST_F(DxfSplice, SavingAsAnotherFileKeepsWhatWasThereAndRefusesWhatCannotBeAFile)
{
    const DxfFlavour f = DxfFlavour::kR2000;
    const std::string original = dxfDrawing(f, dxfEntity(f, "LINE", "  8\n0\n"));
    const fs::path path = file("house.dxf", original);
    DxfIssues issues;
    std::unique_ptr<AcDbDatabase> db = open(path, issues);
    ASSERT_TRUE(db);
    ASSERT_EQ(writeMaterial(*db, dxfEntitiesOf(*db, db->modelSpaceId())[0]->objectId(), 0.25, 1),
              Acad::eOk);

    // A device, a folder, and a file in a folder that does not exist. Each gets its own issue
    // list, so that the message found belongs to that target.
    for (const fs::path& target : {fs::path("/dev/null"), m_folder, m_folder / "no/such.dxf"})
    {
        DxfIssues refused;
        EXPECT_EQ(saveDxfDrawingAs(db.get(), target.wstring().c_str(), refused), Acad::eFilerError)
            << target;
        EXPECT_NE(refused.report().find("cannot save " + target.string() + ": "), std::string::npos)
            << refused.report();
    }
    EXPECT_NE(db->changedObjectCount(), 0u) << "the changes are still to be saved";

    const fs::path other = file("other.dxf", "what was there");
    // Starts as false so that the check below proves the save set it.
    bool keptBackup = false;
    ASSERT_EQ(saveDxfDrawingAs(db.get(), other.wstring().c_str(), issues, &keptBackup), Acad::eOk)
        << issues.report();
    EXPECT_TRUE(keptBackup);
    EXPECT_EQ(readText(other.string() + ".bak"), "what was there");
    // Saving under another name leaves the file the drawing was read from untouched.
    EXPECT_EQ(readText(path), original);
    const wchar_t* name = nullptr;
    db->getFilename(name);
    // After the save the drawing goes by the new file's name.
    EXPECT_EQ(fs::path(name), other);
    DxfIssues again;
    std::unique_ptr<AcDbDatabase> reread = open(other, again);
    ASSERT_TRUE(reread);
    EXPECT_EQ(storedAmbient(*dxfEntitiesOf(*reread, reread->modelSpaceId())[0]), 0.25);
}

// Here the open and close calls manage the drawing, so the test holds only a plain pointer, which
// must not be used after closeDxfDrawing().
TEST_F(DxfSplice, AnOpenedDrawingIsTheWorkingOneUntilClosed)
{
    const DxfFlavour f = DxfFlavour::kR2000;
    const fs::path path = file("working.dxf", dxfDrawing(f, dxfEntity(f, "LINE", "  8\n0\n")));
    DxfIssues issues;
    ASSERT_EQ(openDxfDrawing(path.wstring().c_str(), issues), Acad::eOk) << issues.report();
    AcDbDatabase* working = acdbCurDwg();
    ASSERT_NE(working, nullptr);
    const wchar_t* name = nullptr;
    working->getFilename(name);
    EXPECT_EQ(fs::path(name), path);

    // A drawing that cannot be opened leaves the working one as it was.
    EXPECT_EQ(openDxfDrawing((m_folder / "missing.dxf").wstring().c_str(), issues),
              Acad::eFileNotFound);
    EXPECT_EQ(acdbCurDwg(), working);

    ASSERT_EQ(writeMaterial(*working,
                            dxfEntitiesOf(*working, working->modelSpaceId())[0]->objectId(), 0.5,
                            1),
              Acad::eOk);
    // The call without an issue list must save as well.
    EXPECT_EQ(saveDxfDrawing(working), Acad::eOk);
    closeDxfDrawing();
    EXPECT_EQ(acdbCurDwg(), nullptr);
}

// Only extended data can be spliced. A change to an entity's own values must be refused before
// anything is written, which the unchanged file and the absence of a backup show.
TEST_F(DxfSplice, ChangesThatCannotBeSplicedLeaveTheFileAlone)
{
    const DxfFlavour f = DxfFlavour::kR2000;
    const std::string original = dxfDrawing(f, dxfEntity(f, "LINE", "  8\n0\n"));
    const fs::path path = file("kept.dxf", original);
    DxfIssues issues;
    std::unique_ptr<AcDbDatabase> db = open(path, issues);
    ASSERT_TRUE(db);
    AcDbLine* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, dxfEntitiesOf(*db, db->modelSpaceId())[0]->objectId(),
                             AcDb::kForWrite),
              Acad::eOk);
    // A change to the line itself, with no extended data involved.
    line->dataForWrite()->thickness = 3;
    line->close();
    EXPECT_EQ(saveDxfDrawing(db.get(), issues), Acad::eNotImplementedYet);
    EXPECT_TRUE(issues.contains("(AcDbLine): changes other than extended data cannot be saved"))
        << issues.report();
    EXPECT_EQ(readText(path), original);
    EXPECT_FALSE(fs::exists(path.string() + ".bak"));

    DxfIssues memory;
    std::unique_ptr<AcDbDatabase> inMemory = readDxfDrawingFromBytes(original, "mem.dxf", memory);
    // This drawing was read from bytes, and "mem.dxf" only names them, so there is no file to save
    // into. A null drawing gets a status of its own.
    EXPECT_EQ(saveDxfDrawing(inMemory.get(), memory), Acad::eNotApplicable);
    EXPECT_EQ(saveDxfDrawing(nullptr), Acad::eNullObjectPointer);
}

TEST_F(DxfSplice, ADrawingThatLetGoOfItsFileIsNotSavedIntoIt)
{
    // Splicing into the bytes let go would write a file of nothing but the changes.
    const DxfFlavour f = DxfFlavour::kR2000;
    const std::string original = dxfDrawing(f, dxfEntity(f, "LINE", "  8\n0\n"));
    const fs::path path = file("released.dxf", original);
    DxfIssues issues;
    std::unique_ptr<AcDbDatabase> db = open(path, issues);
    ASSERT_TRUE(db);
    // Letting go comes before the change: the drawing can still be edited afterwards, but saving
    // into its file is refused. The call with null must simply return.
    releaseDxfFileBytes(db.get());
    releaseDxfFileBytes(nullptr);
    ASSERT_EQ(writeMaterial(*db, dxfEntitiesOf(*db, db->modelSpaceId())[0]->objectId(), 0.5, 0xFF),
              Acad::eOk);
    EXPECT_EQ(saveDxfDrawing(db.get(), issues), Acad::eNotApplicable);
    EXPECT_TRUE(issues.contains("it cannot be saved into it")) << issues.report();
    EXPECT_EQ(readText(path), original);
    EXPECT_FALSE(fs::exists(path.string() + ".bak"));
}

// Covers two failures: the backup cannot be put in place, and the file on disk is no longer the
// one that was read. In both the content found on disk must stay.
TEST_F(DxfSplice, AFileThatCannotBeReplacedStaysWhole)
{
    const DxfFlavour f = DxfFlavour::kR2000;
    const std::string original = dxfDrawing(f, dxfEntity(f, "LINE", "  8\n0\n"));
    const fs::path path = file("locked.dxf", original);
    DxfIssues issues;
    std::unique_ptr<AcDbDatabase> db = open(path, issues);
    ASSERT_TRUE(db);
    ASSERT_EQ(writeMaterial(*db, dxfEntitiesOf(*db, db->modelSpaceId())[0]->objectId(), 0.5, 2),
              Acad::eOk);
    // A folder where the backup goes cannot be replaced, whoever runs the test.
    fs::create_directories(path.string() + ".bak/inside");
    EXPECT_EQ(saveDxfDrawing(db.get(), issues), Acad::eFilerError);
    EXPECT_TRUE(issues.contains("cannot replace")) << issues.report();
    EXPECT_EQ(readText(path), original);
    // A save that fails halfway must clear away its temporary file. The whole path is searched,
    // which works because the test folder's own name has "lumora_" and not ".lumora-".
    for (const fs::directory_entry& entry : fs::directory_iterator(m_folder))
        EXPECT_EQ(entry.path().string().find(".lumora-"), std::string::npos)
            << "no temporary file is left: " << entry.path();

    // Another program changes the file: saving would lose its change.
    fs::remove_all(path.string() + ".bak");
    // One more LF at the end counts as a change. The folder in the way of the backup is gone, so
    // this refusal can only come from the changed file.
    writeText(path, original + "\n");
    EXPECT_EQ(saveDxfDrawing(db.get(), issues), Acad::eFilerError);
    EXPECT_TRUE(issues.contains("changed by another program")) << issues.report();
    EXPECT_EQ(readText(path), original + "\n");
}

// ----- Checks by another program's reader, when it is installed.

// A Python 3 that has the ezdxf package, or empty.
std::string checkerPython()
{
    // Tries the system's own Python first, then the one found on the search path. A status of 0
    // means the import worked; if neither manages it, the empty result makes the caller skip its
    // test.
    for (const char* python : {"/usr/bin/python3", "python3"})
        if (std::system((std::string(python) + " -c 'import ezdxf' >/dev/null 2>&1").c_str()) == 0)
            return python;
    return {};
}

// The defaults stand for a check that gave no answer. An error count of -1 cannot be mistaken for
// a clean audit, and the test expects at least 0.
struct CheckResult
{
    bool strict = false; // loads without the recovery mode
    int errors = -1;     // audit errors
    int withMaterial = 0;
};

// Runs the check of the file `path`; its script is written into the test's own `scratch` folder.
CheckResult check(const std::string& python, const fs::path& scratch, const fs::path& path)
{
    // Prints three numbers: whether the plain load worked, the audit errors, and the entities with
    // the application's data. If it fails, the recovery mode loads the file, but the audit is run
    // again on the loaded document, so both ways are counted alike. If recovery fails too, nothing
    // is printed.
    static const char* const kScript =
        "import sys, ezdxf\n"
        "from ezdxf import recover\n"
        "try:\n"
        "    doc = ezdxf.readfile(sys.argv[1]); strict = 1\n"
        "except Exception:\n"
        "    doc, auditor = recover.readfile(sys.argv[1]); strict = 0\n"
        "auditor = doc.audit()\n"
        "found = sum(1 for e in doc.entitydb.values() if e.has_xdata('VRML_Application'))\n"
        "print(strict, len(auditor.errors), found)\n";
    const fs::path script = scratch / "check.py";
    writeText(script, kScript);
    // The quotes keep a path with blanks one argument, and error output is dropped so that only
    // the numbers reach the pipe.
    const std::string command =
        python + " " + script.string() + " '" + path.string() + "' 2>/dev/null";
    CheckResult result;
    if (FILE* pipe = ::popen(command.c_str(), "r"))
    {
        int strict = 0;
        // `strict` goes through an int because the scan cannot fill a bool, and it counts only
        // when all three numbers arrived.
        if (std::fscanf(pipe, "%d %d %d", &strict, &result.errors, &result.withMaterial) == 3)
            result.strict = strict == 1;
        ::pclose(pipe);
    }
    return result;
}

fs::path corpusFolder()
{
    // Without the variable the path is empty, which is no folder, so the test that asks for it is
    // skipped.
    const char* source = std::getenv("LUMORA_SOURCE_DIR");
    return source ? fs::path(source) / ".." / "shared" / "corpus" / "dxf" : fs::path();
}

// For each sample drawing, data is attached to the first model space entity of a copy and saved.
// The original and the saved copy then go through the same check, so errors the sample already had
// are not blamed on the save.
TEST_F(DxfSplice, SavedCorpusFilesPassAnotherReadersAudit)
{
    const std::string python = checkerPython();
    if (python.empty())
        GTEST_SKIP() << "missing input: python3-ezdxf is not installed";
    std::error_code error;
    // The form with an error code answers false for a missing folder instead of throwing.
    if (!fs::is_directory(corpusFolder(), error))
        GTEST_SKIP() << "missing input: no corpus beside the source tree";
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(corpusFolder()))
        if (entry.path().extension() == ".dxf")
            files.push_back(entry.path());
    // Directory iteration has no fixed order; sorting keeps the printed report in the same order
    // from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& original : files)
    {
        const std::string name = original.filename().string();
        SCOPED_TRACE(name);
        const fs::path copy = m_folder / name;
        fs::copy_file(original, copy, fs::copy_options::overwrite_existing);
        // The copy takes over the original's permissions, and a read-only sample would otherwise
        // give a read-only copy.
        fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write);
        DxfIssues issues;
        std::unique_ptr<AcDbDatabase> db = open(copy, issues);
        ASSERT_TRUE(db);
        const std::vector<AcDbEntity*> entities = dxfEntitiesOf(*db, db->modelSpaceId());
        // A drawing with an empty model space has no entity to attach the data to.
        if (entities.empty())
            continue;
        ASSERT_EQ(writeMaterial(*db, entities.front()->objectId(), 0.5, 3), Acad::eOk);
        // Counted before the save, to be compared with the reread file: splicing must not lose or
        // add objects.
        const std::map<std::wstring, int> counts = dxfTypeCounts(*db);
        ASSERT_EQ(saveDxfDrawing(db.get(), issues), Acad::eOk) << issues.report();

        // Checks the untouched original, since the copy has already been saved over.
        const CheckResult before = check(python, m_folder, original);
        const CheckResult after = check(python, m_folder, copy);
        std::cout << name << ": audit errors " << before.errors << " -> " << after.errors
                  << (after.strict ? "" : " (recovered)") << "\n";
        EXPECT_EQ(after.strict, before.strict);
        EXPECT_GE(after.errors, 0) << "the other reader loads the saved file";
        // With 3 errors before, 3 after pass and 4 fail. An original the other reader cannot load
        // counts as -1 and fails one of these two checks, as no count is both at least 0 and at
        // most -1.
        EXPECT_LE(after.errors, before.errors) << "no new audit errors";
        // Exactly one entity may carry the data, so a sample that already had this application's
        // data on another entity would fail here.
        EXPECT_EQ(after.withMaterial, 1) << "the other reader finds the material data";

        DxfIssues again;
        std::unique_ptr<AcDbDatabase> reread = open(copy, again);
        EXPECT_EQ(dxfTypeCounts(*reread), counts);
        EXPECT_EQ(storedAmbient(*dxfEntitiesOf(*reread, reread->modelSpaceId()).front()), 0.5);
    }
}
} // namespace
