// The capture in parts against the capture one entity after another: the same file, table,
// counts and problems, on a drawing with everything that depends on order.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "capture/CstStreamVrml.h"
#include "capture/CstStreamVrmlParts.h"
#include "host/db/AcDbBlockReference.h"
#include "host/db/AcDbBlockTable.h"
#include "host/db/AcDbBlockTableRecord.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbFace.h"
#include "host/db/AcDbHostApplicationServices.h"
#include "host/db/AcDbLayerTable.h"
#include "host/db/AcDbLayerTableRecord.h"
#include "host/db/AcDbLine.h"
#include "host/db/acdbOpen.h"
#include "model/CMesh.h"
#include "vrml/CMeshSource.h"
#include "vrml/CstImpStreamVrml.h"
#include "vrml/MaterialXData.h"
#include "vrml/WriterTestSupport.h"

using namespace writer_test;

namespace
{
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new PreferencesEnvironment);

// What one capture gave: the file, the material table afterwards and the stream's counts.
struct Captured
{
    std::string file;
    std::vector<MaterialData> table;
    std::vector<std::wstring> problems;
    unsigned long problemCount = 0;
    std::map<std::wstring, unsigned long> omitted;
    std::map<std::wstring, CstStreamAcad::ClassTally> tally;
    std::size_t streamed = 0;
    int meshes = 0;
    // The meshes' 2D content.
    unsigned long wires = 0;
    unsigned long meshesWithoutFaces = 0;
};

// A face whose tessellation runs out of memory once armed (its class is asked for on the way).
class FaceThatRunsOutOfMemory : public AcDbFace
{
  public:
    using AcDbFace::AcDbFace;
    AcRxClass* isA() const override
    {
        if (armed)
            throw std::bad_alloc();
        return AcDbFace::isA();
    }
    bool armed = false;
};

// A writer that holds every mesh until the file is written (a derived writer reads its meshes
// as a whole), so that the parts hand their meshes over instead of recording them to be made
// again while the file is written.
class HoldingWriter : public CstImpStreamVrml
{
};

bool sameTally(const CstStreamAcad::ClassTally& a, const CstStreamAcad::ClassTally& b)
{
    return a.entities == b.entities && a.entitiesWithoutFaces == b.entitiesWithoutFaces &&
           a.faces == b.faces && a.skippedFaces == b.skippedFaces;
}

// A drawing of a few thousand entities in which order matters: faces on five layers (two with
// colours of their own) in nine colours, with material data of which some differ by less than
// the tolerance (one table entry, two in a part's own table), hyperlinks, block references whose
// block holds faces BYBLOCK and in a colour, faces with a non-finite corner (problems), and
// paper-space faces among the selection, which join the mesh before them.
class CaptureInParts : public WriterTest
{
  protected:
    void SetUp() override
    {
        WriterTest::SetUp();
        acdbHostApplicationServices()->setWorkingDatabase(&db);
        addLayer(L"Walls", 1);
        addLayer(L"Roof", 5);
        const AcDbObjectId block = addBlock();
        AcDbBlockTableRecord* model = nullptr;
        AcDbBlockTableRecord* paper = nullptr;
        ASSERT_EQ(acdbOpenObject(model, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        ASSERT_EQ(acdbOpenObject(paper, db.paperSpaceId(), AcDb::kForWrite), Acad::eOk);
        const wchar_t* layers[] = {L"Walls", L"Roof", L"0", L"Glass", L"Stairs"};
        const double nan = std::numeric_limits<double>::quiet_NaN();
        for (int i = 0; i < 3000; ++i)
        {
            const double x = i % 60, y = i / 60;
            AcDbEntity* entity = nullptr;
            if (i % 97 == 5)
                entity = new AcDbBlockReference(AcGePoint3d(x, y, 1), block);
            else if (i % 23 == 11)
            {
                auto* line = new AcDbLine;
                line->dataForWrite()->startPoint = {x, y, 0};
                line->dataForWrite()->endPoint = {x + 1, y + 1, 0};
                entity = line;
            }
            else
                entity = new AcDbFace({x, y, 0}, {x + 1, y, 0},
                                      {x + 1, y + 1, i % 7 == 0 ? nan : 0}, {x, y + 1, 0});
            entity->setLayer(layers[i % 5]);
            entity->setColorIndex(static_cast<Adesk::UInt16>(i % 11 == 0 ? 256 : 1 + i % 9));
            AcDbBlockTableRecord* space = i % 41 == 3 ? paper : model;
            ASSERT_EQ(space->appendAcDbEntity(entity), Acad::eOk);
            if (i % 13 == 0)
            {
                MaterialData material;
                material.setShininess(0.5 + (i % 3) * 1e-12 + (i % 26 == 0 ? 0.25 : 0.0));
                ASSERT_TRUE(writeMaterialData(entity, material));
            }
            if (i % 17 == 0)
            {
                ASSERT_EQ(entity->setHyperlinks({{L"http://example.com/" + std::to_wstring(i),
                                                  L"Link " + std::to_wstring(i)}}),
                          Acad::eOk);
            }
            entities.push_back(entity);
        }
        model->close();
        paper->close();
    }
    void TearDown() override
    {
        for (AcDbEntity* entity : entities)
            entity->close();
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        WriterTest::TearDown();
    }

    void addLayer(const wchar_t* name, Adesk::UInt16 color)
    {
        AcDbLayerTable* table = nullptr;
        ASSERT_EQ(db.getLayerTable(table, AcDb::kForWrite), Acad::eOk);
        auto* layer = new AcDbLayerTableRecord;
        layer->setName(name);
        layer->setColorIndex(color);
        ASSERT_EQ(table->add(layer), Acad::eOk);
        layer->close();
        table->close();
    }

    AcDbObjectId addBlock()
    {
        AcDbBlockTable* blocks = nullptr;
        EXPECT_EQ(db.getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
        auto* door = new AcDbBlockTableRecord;
        door->setName(L"Door");
        AcDbObjectId id;
        EXPECT_EQ(blocks->add(id, door), Acad::eOk);
        blocks->close();
        auto* byBlock = new AcDbFace({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0});
        byBlock->setColorIndex(0);
        EXPECT_EQ(door->appendAcDbEntity(byBlock), Acad::eOk);
        byBlock->close();
        auto* green = new AcDbFace({0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {0, 1, 1});
        green->setColorIndex(3);
        EXPECT_EQ(door->appendAcDbEntity(green), Acad::eOk);
        green->close();
        door->close();
        return id;
    }

    // Captures `entities` from an empty material table: one after another without `parts`,
    // else in those parts; stops after `stopAfter` calls of the progress callback. With
    // `holding`, by a writer that holds its meshes; with `wires`, the lines as wires.
    Captured capture(const CaptureParts* parts, std::size_t stopAfter = SIZE_MAX,
                     bool holding = false, bool wires = false)
    {
        destroyMaterialManager();
        createMaterialManager();
        CstStreamVrml stream(&db);
        if (holding)
            stream.setWriter(new HoldingWriter);
        stream.setFlatContent({.wires = wires});
        stream.pushXform(AcGeMatrix3d::translation({-10, -20, 0}));
        Captured result;
        std::size_t calls = 0;
        const auto progress = [&](std::size_t) { return ++calls < stopAfter; };
        if (parts != nullptr)
            result.streamed = streamInParts(stream, entities, progress, *parts);
        else
            for (AcDbEntity* entity : entities)
            {
                stream.stream(entity, 1);
                ++result.streamed;
                if (!progress(1))
                    break;
            }
        CstImpStreamVrml& writer = *stream.writer();
        result.meshes = writer.meshCount();
        if (const CMeshSource* source = writer.meshSource())
        {
            result.wires = source->flatTally().wires;
            result.meshesWithoutFaces = source->flatTally().meshesWithoutFaces;
        }
        for (int i = 0; i < writer.meshCount(); ++i)
            if (const CMesh* mesh = writer.meshAt(i); mesh != nullptr && mesh->flat() != nullptr)
            {
                result.wires += static_cast<unsigned long>(mesh->flat()->wires.size());
                result.meshesWithoutFaces += mesh->polygons.isEmpty() ? 1 : 0;
            }
        writer.setOutput(CstImpStreamVrml::Output::kMemory);
        EXPECT_TRUE(stream.write(L"parts.wrl"));
        result.file = writer.memoryOutput();
        for (int i = 0; i < materialManager()->size(); ++i)
            materialManager()->getAt(i, result.table.emplace_back());
        result.problems = stream.problems();
        result.problemCount = stream.problemCount();
        result.omitted = stream.omittedProblems();
        result.tally = stream.classTally();
        return result;
    }

    // A face in model space that runs out of memory once armed, and in `selection` the
    // drawing's entities with it among them; null when it cannot be added.
    FaceThatRunsOutOfMemory* addFailingFace(std::vector<AcDbEntity*>& selection)
    {
        AcDbBlockTableRecord* model = nullptr;
        if (acdbOpenObject(model, db.modelSpaceId(), AcDb::kForWrite) != Acad::eOk)
            return nullptr;
        auto* failing = new FaceThatRunsOutOfMemory({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
        const bool added = model->appendAcDbEntity(failing) == Acad::eOk;
        model->close();
        if (!added)
        {
            delete failing;
            return nullptr;
        }
        selection = entities;
        selection.insert(selection.begin() + 1700, failing);
        return failing;
    }

    AcDbDatabase db;
    std::vector<AcDbEntity*> entities;
};

TEST_F(CaptureInParts, GivesWhatTheCaptureOneAfterAnotherGives)
{
    for (const bool wires : {false, true})
    {
        SCOPED_TRACE(wires ? "lines as wires" : "faces only");
        const Captured serial = capture(nullptr, SIZE_MAX, false, wires);
        ASSERT_GT(serial.table.size(), 20u);
        ASSERT_GT(serial.problemCount, CProblemList::kMaxKept) << "some problems are only counted";
        ASSERT_GT(serial.meshes, 2000);
        ASSERT_EQ(serial.wires > 100, wires);

        // Each cut both ways: the meshes recorded and made again while the file is written, and
        // handed over to a writer that holds them.
        const CaptureParts cuts[] = {{.threads = 2, .entitiesPerPart = 1},
                                     {.threads = 3, .entitiesPerPart = 7},
                                     {.threads = 8, .entitiesPerPart = 100},
                                     {.threads = 1, .entitiesPerPart = 100},
                                     {.threads = 4, .entitiesPerPart = 5000}};
        for (const CaptureParts& parts : cuts)
            for (const bool holding : {false, true})
            {
                SCOPED_TRACE(testing::Message()
                             << parts.threads << " threads, parts of " << parts.entitiesPerPart
                             << (holding ? ", held" : ""));
                const Captured inParts = capture(&parts, SIZE_MAX, holding, wires);
                EXPECT_EQ(inParts.streamed, entities.size());
                EXPECT_EQ(inParts.meshes, serial.meshes);
                EXPECT_EQ(inParts.wires, serial.wires);
                EXPECT_EQ(inParts.meshesWithoutFaces, serial.meshesWithoutFaces);
                EXPECT_TRUE(inParts.file == serial.file) << "the files differ";
                ASSERT_EQ(inParts.table.size(), serial.table.size());
                for (std::size_t i = 0; i < serial.table.size(); ++i)
                    EXPECT_TRUE(inParts.table[i].isIdenticalTo(serial.table[i])) << "entry " << i;
                EXPECT_EQ(inParts.problems, serial.problems);
                EXPECT_EQ(inParts.problemCount, serial.problemCount);
                EXPECT_EQ(inParts.omitted, serial.omitted);
                ASSERT_EQ(inParts.tally.size(), serial.tally.size());
                for (const auto& [name, counts] : serial.tally)
                    EXPECT_TRUE(sameTally(inParts.tally.at(name), counts))
                        << std::string(name.begin(), name.end());
            }
    }
}

TEST_F(CaptureInParts, AStopKeepsTheMeshesOfThePartsDone)
{
    const CaptureParts parts{.threads = 2, .entitiesPerPart = 50};
    for (const bool holding : {false, true})
    {
        SCOPED_TRACE(holding ? "held" : "made again");
        const Captured stopped = capture(&parts, 3, holding);
        EXPECT_LT(stopped.streamed, entities.size()) << "no further wave after the stop";
        EXPECT_GE(stopped.streamed, 150u);
        const Captured serial = capture(nullptr, stopped.streamed);
        EXPECT_EQ(stopped.meshes, serial.meshes);
        EXPECT_TRUE(stopped.file == serial.file)
            << "the parts done are those of the drawing's start";
    }
}
// Memory running out in one part on some thread reaches the caller as it would from one entity
// after another: the threads stop, nothing is left waiting, and the stream can be dropped.
TEST_F(CaptureInParts, MemoryRunningOutInAPartReachesTheCaller)
{
    std::vector<AcDbEntity*> selection;
    FaceThatRunsOutOfMemory* failing = addFailingFace(selection);
    ASSERT_NE(failing, nullptr);
    failing->armed = true;

    for (const unsigned threads : {2u, 6u})
    {
        CstStreamVrml stream(&db);
        std::size_t handedOver = 0;
        EXPECT_THROW(streamInParts(stream, selection,
                                   [&](std::size_t count)
                                   {
                                       handedOver += count;
                                       return true;
                                   },
                                   {.threads = threads, .entitiesPerPart = 10}),
                     std::bad_alloc);
        EXPECT_LT(handedOver, 1701u) << "no part after the failing one was handed over";
    }
    failing->armed = false;
    failing->close();
}

// Memory running out while the meshes are made again for the file leaves the former file as it
// was, with no work file beside it.
TEST_F(CaptureInParts, MemoryRunningOutWhileWritingKeepsTheFormerFile)
{
    std::vector<AcDbEntity*> selection;
    FaceThatRunsOutOfMemory* failing = addFailingFace(selection);
    ASSERT_NE(failing, nullptr);
    const fs::path target = path("former.wrl");
    std::ofstream(target) << "former";

    const auto exportThenFail = [&]
    {
        CstStreamVrml stream(&db);
        streamInParts(stream, selection, [](std::size_t) { return true; },
                      {.threads = 4, .entitiesPerPart = 10});
        ASSERT_NE(stream.writer()->meshSource(), nullptr) << "the meshes are made again";
        failing->armed = true;
        stream.write(target.wstring().c_str());
    };
    EXPECT_THROW(exportThenFail(), std::bad_alloc);
    failing->armed = false;
    failing->close();
    EXPECT_EQ(readFile(target), "former");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()), 1)
        << "no work file is left";
}
} // namespace
