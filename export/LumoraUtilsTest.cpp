/*
 * Runs whole exports through LumoraUtils::convertEntities on a small drawing held in memory and
 * checks the written file, the command line, the meter calls and the report. A shared fixture sets
 * up the services once for the suite and gives each test its own database, captured command line
 * and meter log. A test fills model space through add and its helpers, changes settings where
 * needed, calls convert, then reads the result back with output, writtenPoints or commandLine.
 * Settings and the output path are shared between tests, so SetUp and TearDown put them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "capture/CstStreamVrml.h"
#include "export/LumoraUtils.h"
#include "host/db/AcDbBlockTableRecord.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbFace.h"
#include "host/db/AcDbHostApplicationServices.h"
#include "host/db/AcDbLayerTable.h"
#include "host/db/AcDbLine.h"
#include "host/db/DatabaseTestSupport.h"
#include "host/db/acdbOpen.h"
#include "host/ed/AcEdConsole.h"
#include "host/ed/acedStatusBar.h"
#include "host/rx/AcRxClass.h"
#include "host/win/RegistryFileTestScope.h"
#include "host/win/WideText.h"
#include "model/MaterialManager.h"
#include "prefs/LumoraPreferences.h"
#include "vrml/CstImpStreamVrml.h"

namespace
{
// A writer that runs out of memory half-way through its file.
class OutOfMemoryWriter : public CstImpStreamVrml
{
  public:
    // The factory given to newAcRxClass, so that the export can make this writer from its class
    // name.
    static AcRxObject* create() { return new OutOfMemoryWriter; }
    bool write(const wchar_t* fileName) override
    {
        // The file is opened and its header written before the throw, so the failure meets an
        // export whose output has already begun.
        openFile(fileName);
        writeHeader();
        throw std::bad_alloc();
    }
};

struct Point
{
    double x, y, z;
    bool operator==(const Point&) const = default;
};

// Lets a failed expectation print a point readably, such as (10, 20, 30).
std::ostream& operator<<(std::ostream& out, const Point& p)
{
    return out << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}

// The meter calls the driver makes.
struct MeterLog : AcEdStatusBarObserver
{
    void meterShown(const wchar_t*, int minPos, int maxPos) override
    {
        shown.push_back({minPos, maxPos});
    }
    void meterMoved(int pos) override
    {
        positions.push_back(pos);
        // The position is logged whichever thread reports it; a move from another thread is
        // counted on top, so a test can demand that there are none.
        if (std::this_thread::get_id() != owner)
            ++movedElsewhere;
    }
    void restored() override { ++restores; }
    std::vector<std::pair<int, int>> shown;
    std::vector<int> positions;
    // Taken when the log is constructed, so resetting with `meter = {}` makes the resetting thread
    // the owner.
    std::thread::id owner = std::this_thread::get_id();
    int movedElsewhere = 0; // moves on another thread than the one that made the log
    int restores = 0;
};

// What an export needs of the module at start (settings, material table, run-time classes) and a
// working drawing to fill, with the command line captured. The settings service lives once per
// process, so it spans the suite; each test starts from the settings the placement depends on.
class ExportTest : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        // Made before the settings service registers and deleted after it unregisters, so the
        // scope covers the service's whole life. Its folder also holds the output file.
        m_registry = new RegistryFileTestScope;
        // A fatal assertion leaves this function at once, so the steps below do not run without
        // the settings service.
        ASSERT_EQ(LumoraPreferences::registerService(), Acad::eOk);
        createMaterialManager();
        CstImpStreamVrml::rxInit();
        CstStreamVrml::rxInit();
    }

    // Undoes SetUpTestSuite in exactly the reverse order.
    static void TearDownTestSuite()
    {
        CstStreamVrml::rxUninit();
        CstImpStreamVrml::rxUninit();
        destroyMaterialManager();
        LumoraPreferences::unregisterService();
        delete m_registry;
    }

    void SetUp() override
    {
        // Changed settings survive into the next test: the naming test, for one, leaves
        // kModelNameCustom behind. The custom name itself is not reset, as it counts only while
        // that type is chosen.
        settings().setTransformationType(LumoraPreferences::kTransformNone);
        settings().setScaleFactor(1.0);
        settings().setModelNameType(LumoraPreferences::kModelNameFromDrawing);
        // The stem of this name, "house", is the model name the naming test looks for.
        m_database.setFilename(L"/drawings/house.dwg");
        acdbHostApplicationServices()->setWorkingDatabase(&m_database);
        // open_memstream brings the text pointer and the size up to date only on a flush or close,
        // and leaves the buffer for the caller to free.
        m_commandLine = open_memstream(&m_commandLineText, &m_commandLineSize);
        AcEdConsole::instance().setStream(m_commandLine, false);
        // The former observer is kept for TearDown to put back, since the meter log dies with the
        // test object.
        m_previousObserver = acedSetStatusBarObserver(&meter);
        m_output = std::filesystem::path(m_registry->folder()) / "out.wrl";
    }

    void TearDown() override
    {
        acedSetStatusBarObserver(m_previousObserver);
        // One test makes the status bar unavailable; without this the tests after it would get no
        // meter.
        acedSetStatusBarAvailable(true);
        // The console lets go of the stream before it is closed. The buffer is freed only after
        // fclose, which may still write to it.
        AcEdConsole::instance().setStream(nullptr, false);
        std::fclose(m_commandLine);
        std::free(m_commandLineText);
        // The database is a member of the fixture, so it must stop being the working one before
        // the fixture is destroyed.
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        std::filesystem::remove(m_output);
    }

    LumoraPreferences& settings() { return *LumoraPreferences::getInstance(); }

    AcDbObjectId add(AcDbEntity* entity)
    {
        return appendToBlock(m_database.modelSpaceId(), entity);
    }

    // A face whose extents are the box from (0, 0, 0) to (10, 20, 30).
    AcDbObjectId addBoxFace()
    {
        // A sloping quadrilateral with two opposite corners of its box, (0, 0, 0) and (10, 20,
        // 30), among its points, so both can be looked up in the file.
        return add(new AcDbFace({0, 0, 0}, {10, 0, 0}, {10, 20, 30}, {0, 20, 30}));
    }

    // An id that is valid but belongs to a layer record, not an entity. The table is closed again
    // so that it does not stay open during the export.
    AcDbObjectId layerZero()
    {
        AcDbObjectId id;
        AcDbLayerTable* table = nullptr;
        EXPECT_EQ(m_database.getLayerTable(table, AcDb::kForRead), Acad::eOk);
        table->getAt(L"0", id);
        table->close();
        return id;
    }

    // Uses the overload without options, so only the settings steer the export. The temporary path
    // string lives until the call has returned.
    bool convert(const std::vector<AcDbObjectId>& ids)
    {
        AcArray<AcDbObjectId> array;
        for (const AcDbObjectId& id : ids)
            array.append(id);
        return LumoraUtils::convertEntities(array, m_output.wstring().c_str());
    }

    // Gives an empty string when the file does not exist.
    std::string output() const
    {
        std::ifstream in(m_output);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Every point of every coordinate list of the output.
    std::vector<Point> writtenPoints() const
    {
        std::vector<Point> points;
        std::istringstream lines(output());
        bool inList = false;
        for (std::string line; std::getline(lines, line);)
        {
            // Relies on the layout of the file: one point per line, between the line holding
            // "point [" and the next one holding "]".
            if (line.find("point [") != std::string::npos)
                inList = true;
            else if (line.find(']') != std::string::npos)
                inList = false;
            else if (inList)
            {
                Point p{};
                // Reading stops at the first character that cannot belong to the number, so a
                // comma after the third coordinate does no harm.
                std::istringstream(line) >> p.x >> p.y >> p.z;
                points.push_back(p);
            }
        }
        return points;
    }

    // Everything written since SetUp. The open line is ended first, and the flush makes the text
    // pointer and size current before they are read.
    std::string commandLine()
    {
        AcEdConsole::instance().endLine();
        std::fflush(m_commandLine);
        return std::string(m_commandLineText, m_commandLineSize);
    }

    AcDbDatabase& database() { return m_database; }
    const std::filesystem::path& outputPath() const { return m_output; }

    MeterLog meter;

  private:
    // Static because the whole suite shares it; the members below are new for each test, as the
    // framework makes one fixture object per test.
    static inline RegistryFileTestScope* m_registry = nullptr;
    AcDbDatabase m_database;
    std::filesystem::path m_output;
    std::FILE* m_commandLine = nullptr;
    char* m_commandLineText = nullptr;
    std::size_t m_commandLineSize = 0;
    AcEdStatusBarObserver* m_previousObserver = nullptr;
};

// Compares each coordinate within 1e-9, which absorbs rounding from the transformation and from
// the text form. Order and repeats do not matter.
bool contains(const std::vector<Point>& points, const Point& p)
{
    for (const Point& q : points)
        if (std::abs(q.x - p.x) < 1e-9 && std::abs(q.y - p.y) < 1e-9 && std::abs(q.z - p.z) < 1e-9)
            return true;
    return false;
}

struct PlacementCase
{
    const char* why;
    LumoraPreferences::TransformationType type;
    double scale;
    Point corner; // where the box corner (0, 0, 0) is written
    Point far;    // where the box corner (10, 20, 30) is written
};

// The box has its centre at (5, 10, 15), so the extents cases move (0, 0, 0) to (-5, -10, -15),
// and scale 2 then gives (-10, -20, -30). Scaling before that move would leave (-5, -10, -15)
// instead. In the UCS case (10, 20, 30) less the origin is (-90, 20, 30); along X (0, 1, 0) that
// is 20, along Y (-1, 0, 0) it is 90.
const PlacementCase kPlacementCases[] = {
    {.why = "world coordinates",
     .type = LumoraPreferences::kTransformNone,
     .scale = 1.0,
     .corner = {0, 0, 0},
     .far = {10, 20, 30}},
    {.why = "the centre of the extents becomes the origin",
     .type = LumoraPreferences::kTransformExtents,
     .scale = 1.0,
     .corner = {-5, -10, -15},
     .far = {5, 10, 15}},
    {.why = "the scaling acts about the new origin, after the move",
     .type = LumoraPreferences::kTransformExtents,
     .scale = 2.0,
     .corner = {-10, -20, -30},
     .far = {10, 20, 30}},
    {.why = "scaling alone, about the world origin",
     .type = LumoraPreferences::kTransformNone,
     .scale = 2.5,
     .corner = {0, 0, 0},
     .far = {25, 50, 75}},
    {.why = "UCS: origin (100, 0, 0), X along world Y, so world (10, 20, 30) is UCS (20, 90, 30)",
     .type = LumoraPreferences::kTransformUcs,
     .scale = 1.0,
     .corner = {0, 100, 0},
     .far = {20, 90, 30}},
    {.why = "a value outside the named ones acts as world coordinates",
     .type = static_cast<LumoraPreferences::TransformationType>(7),
     .scale = 1.0,
     .corner = {0, 0, 0},
     .far = {10, 20, 30}},
};
} // namespace

TEST_F(ExportTest, GeometryIsPlacedAsTheSettingsAsk)
{
    // The UCS stays set for all cases, so the others also show that it has no effect unless asked
    // for.
    ASSERT_EQ(database().setUcs({100, 0, 0}, {0, 1, 0}, {-1, 0, 0}), Acad::eOk);
    const AcDbObjectId box = addBoxFace();
    // Each export overwrites the same file, so the points read belong to the current case.
    for (const PlacementCase& c : kPlacementCases)
    {
        settings().setTransformationType(c.type);
        settings().setScaleFactor(c.scale);
        ASSERT_TRUE(convert({box})) << c.why;
        const std::vector<Point> points = writtenPoints();
        EXPECT_TRUE(contains(points, c.corner)) << c.why << ": expected " << c.corner;
        EXPECT_TRUE(contains(points, c.far)) << c.why << ": expected " << c.far;
    }
}

TEST_F(ExportTest, UnusableScaleFactorIsNamedAndNotApplied)
{
    // A damaged stored value reads as 0 (or NaN): applied, it would write every point as 0.
    const AcDbObjectId box = addBoxFace();
    settings().setScaleFactor(0.0);
    // The export still succeeds, with the geometry at its original size.
    ASSERT_TRUE(convert({box}));
    EXPECT_TRUE(contains(writtenPoints(), {10, 20, 30}));
    EXPECT_NE(commandLine().find("scale factor 0 (setting scaleFactor)"), std::string::npos);
}

TEST_F(ExportTest, ObjectsThatAreNoEntitiesAreReportedAndLeftOut)
{
    const AcDbObjectId first = addBoxFace();
    const AcDbObjectId layer = layerZero();
    const AcDbObjectId erased = add(new AcDbLine);
    AcDbObject* object = nullptr;
    // Erasing needs the object open for writing. The id stays in the list afterwards but no longer
    // opens as an entity.
    ASSERT_EQ(acdbOpenAcDbObject(object, erased, AcDb::kForWrite), Acad::eOk);
    object->erase();
    object->close();
    // Stands after the two failing ids and lies at height 5, where the first face has no corner,
    // so finding (1, 1, 5) proves that the export went on past them.
    const AcDbObjectId last = add(new AcDbFace({0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {0, 1, 5}));

    EXPECT_TRUE(convert({first, layer, erased, last})) << "the others still export";
    const auto errorLine = [](AcDbObjectId id)
    {
        return "Error while converting entity. Entity handle: " + wideToUtf8(id.handle().text()) +
               "\n";
    };
    // An exact comparison: one line per failing id, in list order, and nothing about the two
    // faces.
    EXPECT_EQ(commandLine(), errorLine(layer) + errorLine(erased));
    EXPECT_TRUE(contains(writtenPoints(), {1, 1, 5}));
    // An object still open elsewhere, even for reading, cannot be opened for writing, so success
    // shows that the export closed it.
    ASSERT_EQ(acdbOpenAcDbObject(object, layer, AcDb::kForWrite), Acad::eOk)
        << "the layer record was left open";
    object->close();
    ASSERT_EQ(acdbOpenAcDbObject(object, first, AcDb::kForWrite), Acad::eOk)
        << "an exported entity was left open";
    object->close();
}

TEST_F(ExportTest, NothingToExportWritesNoFile)
{
    EXPECT_FALSE(convert({}));
    EXPECT_TRUE(meter.shown.empty()) << "an empty list does nothing at all";
    EXPECT_FALSE(convert({layerZero()})) << "no id opened as an entity";
    EXPECT_FALSE(std::filesystem::exists(outputPath()));
    // Only the second call got as far as showing a meter, and it was put back although the export
    // failed.
    EXPECT_EQ(meter.restores, 1);
}

TEST_F(ExportTest, MeterMovesOnlyWhenTheWholePercentageRises)
{
    const AcDbObjectId a = addBoxFace();
    const AcDbObjectId b = addBoxFace();
    const AcDbObjectId c = addBoxFace();
    ASSERT_TRUE(convert({a, b, c}));
    EXPECT_EQ(meter.shown, (std::vector<std::pair<int, int>>{{0, 100}}));
    // Whole percentages after each of three objects: 100 / 3 gives 33, 200 / 3 gives 66, 300 / 3
    // gives 100.
    EXPECT_EQ(meter.positions, (std::vector<int>{33, 66, 100}));
    EXPECT_EQ(meter.restores, 1);

    meter = {};
    std::vector<AcDbObjectId> many;
    for (int i = 0; i < 200; ++i)
        many.push_back(add(new AcDbFace({0, 0, 0}, {1, 0, 0}, {1, 1, double(i)}, {0, 1, 0})));
    ASSERT_TRUE(convert(many));
    // Each of the 200 objects is worth half a percent, so only every second one raises the whole
    // percentage: 100 moves.
    EXPECT_EQ(meter.positions.size(), 100u);
    for (std::size_t i = 1; i < meter.positions.size(); ++i)
        EXPECT_GT(meter.positions[i], meter.positions[i - 1]);
    EXPECT_EQ(meter.positions.back(), 100);
}

// A large export makes its meshes again while it writes the file: the capture takes the meter to
// a fifth, the write on to the end, and the meter moves only on the thread that exports.
TEST_F(ExportTest, MeterRunsThroughTheWriteWhenTheMeshesAreMadeAgain)
{
    std::vector<AcDbObjectId> many;
    for (int i = 0; i < 3000; ++i)
        many.push_back(add(new AcDbFace({0, 0, 0}, {1, 0, 0}, {1, 1, double(i)}, {0, 1, 0})));
    ASSERT_TRUE(convert(many));
    // Fatal, because back() below must not be called on an empty list.
    ASSERT_FALSE(meter.positions.empty());
    // Strictly rising positions also show that the write carries on from the capture and does not
    // start again at 0.
    for (std::size_t i = 1; i < meter.positions.size(); ++i)
        EXPECT_GT(meter.positions[i], meter.positions[i - 1]);
    EXPECT_EQ(meter.positions.back(), 100);
    EXPECT_NE(std::find(meter.positions.begin(), meter.positions.end(), 20), meter.positions.end())
        << "the capture ends at a fifth";
    EXPECT_EQ(meter.movedElsewhere, 0);
}

TEST_F(ExportTest, RefusedMeterLeavesTheExportWithoutProgress)
{
    acedSetStatusBarAvailable(false);
    ASSERT_TRUE(convert({addBoxFace()}));
    EXPECT_TRUE(meter.positions.empty());
    EXPECT_EQ(meter.restores, 0) << "a meter never shown is not restored";
}

TEST_F(ExportTest, ModelIsNamedAfterTheDrawingOrTheCustomName)
{
    const AcDbObjectId box = addBoxFace();
    ASSERT_TRUE(convert({box}));
    EXPECT_NE(output().find("DEF house Transform {"), std::string::npos);

    settings().setModelNameType(LumoraPreferences::kModelNameCustom);
    settings().setCustomModelName(L"My Model");
    ASSERT_TRUE(convert({box}));
    // A VRML node name cannot contain a space, so "My Model" is written with an underscore.
    EXPECT_NE(output().find("DEF My_Model Transform {"), std::string::npos);
}

// Memory running out is a failed export with its own report: the former file stays as it was and
// no work file is left (it was "nothing to export: no selected entity lies in the current space").
TEST_F(ExportTest, MemoryRunningOutFailsTheExportAndKeepsTheFormerFile)
{
    // Naming CstImpStreamVrml as the parent makes the class count as a scene writer. The hierarchy
    // has to be built afterwards for that link to take effect.
    AcRxClass* writerClass =
        newAcRxClass(L"OutOfMemoryWriter", L"CstImpStreamVrml", 0, &OutOfMemoryWriter::create);
    acrxBuildClassHierarchy();
    // The temporary stream closes at the end of this statement, so the former file is complete
    // before the export starts.
    std::ofstream(outputPath()) << "former\n";
    const auto listing = [&]
    {
        std::vector<std::filesystem::path> names;
        for (const auto& entry : std::filesystem::directory_iterator(outputPath().parent_path()))
            names.push_back(entry.path().filename());
        // Directory iteration has no fixed order, so the names are sorted to make two listings
        // comparable.
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::filesystem::path> before = listing();
    AcArray<AcDbObjectId> ids;
    ids.append(addBoxFace());
    ConversionReport report;
    // The checks from here on are non-fatal, so the test reaches deleteAcRxClass even when one
    // fails and the class does not stay registered.
    EXPECT_FALSE(
        LumoraUtils::convertEntities(ids, outputPath().wstring().c_str(),
                                     {.writerClassName = L"OutOfMemoryWriter", .report = &report}));
    EXPECT_TRUE(report.outOfMemory);
    EXPECT_EQ(output(), "former\n");
    EXPECT_EQ(listing(), before) << "no work file is left";
    deleteAcRxClass(writerClass);
}

TEST_F(ExportTest, ReportAndWriterClass)
{
    const AcDbObjectId box = addBoxFace();
    const AcDbObjectId bare = add(new AcDbLine); // a wire without thickness has no faces
    AcArray<AcDbObjectId> ids;
    ids.append(box);
    ids.append(bare);
    ids.append(layerZero());
    ConversionReport report;
    ASSERT_TRUE(
        LumoraUtils::convertEntities(ids, outputPath().wstring().c_str(),
                                     {.writerClassName = L"CstImpStreamVrml", .report = &report}));
    // Of three ids two are entities and the layer is not. Both entities give a mesh, but only the
    // box face has faces: one shape with its four points, while the line is counted under its
    // class name.
    EXPECT_EQ(report.entitiesStreamed, 2u);
    EXPECT_EQ(report.meshes, 2u);
    EXPECT_EQ(report.idsNotConverted, 1u);
    EXPECT_EQ(report.entitiesWithFaces, 1u);
    EXPECT_EQ(report.shapes, 1u);
    EXPECT_EQ(report.points, 4u);
    EXPECT_EQ(report.withoutFaces, (std::map<std::wstring, unsigned long>{{L"AcDbLine", 1}}));

    // The successful export left a file here; it is removed so that the check in the loop can show
    // that a refused writer creates none.
    std::filesystem::remove(outputPath());
    // The first name is not registered at all; the second is registered by the suite but does not
    // make a scene writer.
    for (const wchar_t* name : {L"NoSuchWriter", L"CstStreamVrml"})
    {
        EXPECT_FALSE(LumoraUtils::convertEntities(ids, outputPath().wstring().c_str(),
                                                  {.writerClassName = name, .report = &report}));
        EXPECT_TRUE(report.writerClassMissing) << "not registered, or no scene writer";
        EXPECT_FALSE(std::filesystem::exists(outputPath()));
    }
}
