/*
 * Checks how the capture stream drives its VRML writer: in which state of the material and colour
 * stacks each call arrives, and what ends up in the meshes and the file. A recording writer notes
 * the stacks and then lets the real writer do its work, so a test can compare the calls seen with
 * the mesh built from them. The fixture supplies an open face with material data and a stream that
 * owns such a writer. One test uses a stream with its own writer instead, to follow a nested block
 * to a written file, and the last covers class registration without the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/CstStreamVrml.h"
#include "host/db/AcDbBlockReference.h"
#include "host/db/AcDbBlockTable.h"
#include "host/db/AcDbBlockTableRecord.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbFace.h"
#include "host/db/AcDbHostApplicationServices.h"
#include "host/db/acdbOpen.h"
#include "host/ed/acedGetRGB.h"
#include "host/rx/AcRxClass.h"
#include "vrml/CstImpStreamVrml.h"
#include "vrml/MaterialXData.h"
#include "vrml/WriterTestSupport.h"

using namespace writer_test;

namespace
{
// Registered while the program's statics are initialised, because googletest must know an
// environment before the tests run; googletest then owns and deletes the object.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new PreferencesEnvironment);

// What the writer saw of the stacks at each call the stream made.
struct Seen
{
    std::string call;
    // Stays -1.0 when the material stack was empty at the call, which tells "no material" from a
    // real shininess.
    double shininess = -1.0; // of the material on top
    int color = -1;
    bool autoNormals = false;
};

// Stands in for the real writer without replacing its capture: each geometry call is noted first
// and then passed to the base, so meshes are still built and can be counted.
class RecordingWriter : public CstImpStreamVrml
{
  public:
    // The vector is held by reference and must outlive the writer; `destroyed` is optional and is
    // set when the writer goes.
    RecordingWriter(std::vector<Seen>& seen, bool* destroyed = nullptr)
        : m_seen(seen), m_destroyed(destroyed)
    {
    }
    ~RecordingWriter() override
    {
        if (m_destroyed != nullptr)
            *m_destroyed = true;
    }
    void beginEntity(AcDbEntity* entity, int mode) override
    {
        // Noted before the base runs, so the entry shows what the stream had pushed by the time of
        // the call.
        note("begin", false);
        CstImpStreamVrml::beginEntity(entity, mode);
    }
    void addShell(Adesk::UInt32 vertexCount, const AcGePoint3d* vertices,
                  Adesk::UInt32 faceListSize, const Adesk::Int32* faceList,
                  const AcGiEdgeData* edgeData, const AcGiFaceData* faceData,
                  const AcGiVertexData* vertexData, const resbuf* xdata, bool autoNormals) override
    {
        note("shell", autoNormals);
        CstImpStreamVrml::addShell(vertexCount, vertices, faceListSize, faceList, edgeData,
                                   faceData, vertexData, xdata, autoNormals);
    }
    void addMesh(Adesk::UInt32 rows, Adesk::UInt32 columns, const AcGePoint3d* vertices,
                 const AcGiEdgeData* edgeData, const AcGiFaceData* faceData,
                 const AcGiVertexData* vertexData, bool autoNormals) override
    {
        note("mesh", autoNormals);
        CstImpStreamVrml::addMesh(rows, columns, vertices, edgeData, faceData, vertexData,
                                  autoNormals);
    }
    // Keeps only the name and creates no file, so tests using this writer can pass any file name.
    bool write(const wchar_t* fileName) override
    {
        written = fileName;
        return true;
    }

    std::wstring written;

  private:
    void note(const char* call, bool autoNormals)
    {
        MaterialData top;
        // The marker goes in first: topMaterial leaves its argument alone when the stack is empty,
        // so -1 survives into the record.
        top.setShininess(-1.0);
        topMaterial(top);
        m_seen.push_back({call, top.shininess(), topColor(), autoNormals});
    }

    std::vector<Seen>& m_seen;
    bool* m_destroyed;
};

// The stream with its geometry callbacks reachable, as the tessellating base calls them.
class OpenStream : public CstStreamVrml
{
  public:
    using CstStreamVrml::CstStreamVrml;
    using CstStreamVrml::emitMesh;
    using CstStreamVrml::emitShell;
};

// A drawing with one face in model space carrying material data with shininess 0.7.
class CaptureStream : public WriterTest
{
  protected:
    void SetUp() override
    {
        WriterTest::SetUp();
        acdbHostApplicationServices()->setWorkingDatabase(&db);
        AcDbBlockTableRecord* space = nullptr;
        ASSERT_EQ(acdbOpenObject(space, db.currentSpaceId(), AcDb::kForWrite), Acad::eOk);
        face = new AcDbFace({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
        ASSERT_EQ(space->appendAcDbEntity(face), Acad::eOk);
        space->close();
        MaterialData material;
        material.setShininess(0.7);
        ASSERT_TRUE(writeMaterialData(face, material));
        // The stream takes ownership of the writer; the fixture keeps the plain pointer only to
        // look into it.
        stream.setWriter(writer = new RecordingWriter(seen));
    }
    void TearDown() override
    {
        // The face has been open since SetUp and is closed here while the database, a member of
        // the fixture, still exists.
        face->close();
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        WriterTest::TearDown();
    }

    AcDbDatabase db;
    AcDbFace* face = nullptr;
    // Declared before `stream`, so it is destroyed after the stream and the writer that refers to
    // it.
    std::vector<Seen> seen;
    OpenStream stream{&db};
    // Owned by `stream` and valid only until setWriter replaces it.
    RecordingWriter* writer = nullptr;
};

TEST_F(CaptureStream, TheEntitysMaterialIsOnTopWhileItStreamsAndGoneAfterwards)
{
    stream.stream(face, 1);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].call, "begin");
    for (const Seen& call : seen)
        EXPECT_DOUBLE_EQ(call.shininess, 0.7) << call.call;
    EXPECT_EQ(writer->meshCount(), 1);

    // The same marker again: a material left on the stack would overwrite the -1.
    MaterialData after;
    after.setShininess(-1.0);
    writer->topMaterial(after);
    EXPECT_DOUBLE_EQ(after.shininess(), -1.0) << "the material stack is empty again";
    EXPECT_EQ(writer->topColor(), CstImpStreamVrml::kNoColor);
}

TEST_F(CaptureStream, EachPieceCarriesTheStreamsColourAndAsksForNormals)
{
    // The callbacks are called directly here rather than through stream.stream, so the test itself
    // has to start the mesh and push a material for the pieces to use.
    writer->beginEntity(face, 1);
    writer->pushMaterial(MaterialData());
    const AcGePoint3d points[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    // One face: the count 3, then its three vertex indices, which makes the list four numbers
    // long.
    const Adesk::Int32 faceList[] = {3, 0, 1, 2};
    stream.emitShell(4, points, 4, faceList, nullptr, nullptr, nullptr, nullptr, false);
    // A grid of 2 by 2 vertices has a single cell, so this adds one face. Both pieces pass false
    // for the normals, yet the writer is expected to receive true.
    stream.emitMesh(2, 2, points, nullptr, nullptr, nullptr, false);
    ASSERT_EQ(seen.size(), 3u);
    // Starts at 1 because entry 0 is the "begin" call, made before the stream pushed any colour.
    for (std::size_t i = 1; i < seen.size(); ++i)
    {
        EXPECT_EQ(seen[i].color, stream.color()) << seen[i].call;
        EXPECT_TRUE(seen[i].autoNormals) << seen[i].call << ": the base's flag is not passed on";
    }
    EXPECT_EQ(writer->topColor(), CstImpStreamVrml::kNoColor)
        << "the colour is popped after each piece";
    EXPECT_EQ(writer->currentMesh()->polygons.length(), 2)
        << "a shell face and a grid face in one mesh";
    EXPECT_EQ(writer->currentMesh()->materials.length(), 1)
        << "same colour, same material: one shape";
}

TEST_F(CaptureStream, WriteAndTheModelNameReachTheWriterItOwns)
{
    stream.setModelName(L"Model A");
    EXPECT_EQ(writer->modelName(), L"Model A");
    EXPECT_TRUE(stream.write(L"out.wrl")) << "the writer's own write runs";
    EXPECT_EQ(writer->written, L"out.wrl");
    EXPECT_TRUE(writer->geometryTransform().isIdentity());

    // The viewpoints move with the geometry: the writer gets the stream's transform to write.
    stream.pushXform(AcGeMatrix3d::scaling(100));
    stream.pushXform(AcGeMatrix3d::translation({-1, -2, -3}));
    EXPECT_TRUE(stream.write(L"out.wrl"));
    EXPECT_TRUE(writer->geometryTransform().isEqualTo(stream.xform()));
    // Shows the order of the product: the transform pushed last acts on the point first. (1, 2, 3)
    // moves to the origin and scaling by 100 leaves it there; the other way round it would become
    // (100, 200, 300) and then (99, 198, 297).
    EXPECT_TRUE((writer->geometryTransform() * AcGePoint3d(1, 2, 3)).isEqualTo({0, 0, 0}));

    bool destroyed = false;
    // Replacing the writer destroys the fixture's one, so `writer` must not be used from here on.
    stream.setWriter(new RecordingWriter(seen, &destroyed));
    stream.setWriter(nullptr);
    EXPECT_TRUE(destroyed) << "the writer held is destroyed when replaced";
    EXPECT_FALSE(stream.write(L"out.wrl"));
    stream.stream(face, 1); // without a writer the stream only tessellates
}

// The whole way from drawing entities to a file: a block reference whose block holds a red face
// with material data of its own and a green face without, and a face of its own on Walls.
TEST_F(CaptureStream, NestedEntitiesAddTheirColoursAndDataToTheReferencesMesh)
{
    AcDbBlockTable* blocks = nullptr;
    ASSERT_EQ(db.getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
    auto* door = new AcDbBlockTableRecord;
    door->setName(L"Door");
    AcDbObjectId doorId;
    ASSERT_EQ(blocks->add(doorId, door), Acad::eOk);
    blocks->close();
    // The third and fourth corners coincide, which makes the face a triangle.
    auto* red = new AcDbFace({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0});
    red->setColorIndex(1);
    ASSERT_EQ(door->appendAcDbEntity(red), Acad::eOk);
    MaterialData shiny;
    shiny.setShininess(0.9);
    ASSERT_TRUE(writeMaterialData(red, shiny));
    red->close();
    auto* green = new AcDbFace({0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {0, 1, 1});
    green->setColorIndex(3);
    ASSERT_EQ(door->appendAcDbEntity(green), Acad::eOk);
    green->close();
    door->close();

    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db.currentSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* reference = new AcDbBlockReference(AcGePoint3d(5, 0, 0), doorId);
    ASSERT_EQ(space->appendAcDbEntity(reference), Acad::eOk);
    space->close();

    face->setLayer(L"Walls");
    // A plain stream with the writer it comes with, not the recording one, because this test needs
    // a file to be really written.
    CstStreamVrml real(&db);
    real.setModelName(L"Stream test");
    EXPECT_TRUE(real.stream(face, 1));
    EXPECT_TRUE(real.stream(reference, 1));
    reference->close();

    CstImpStreamVrml& out = *real.writer();
    ASSERT_EQ(out.meshCount(), 2) << "nested entities start no mesh of their own";
    // Meshes stand in the order of streaming: 0 is the face on Walls, 1 the block reference.
    const CMesh& doorMesh = *out.meshAt(1);
    ASSERT_EQ(doorMesh.materials.length(), 2) << "one material per colour";
    MaterialData first, second;
    // A mesh holds numbers into the process-wide material table, so the values are looked up
    // there. Red comes first because it was appended to the block first.
    ASSERT_TRUE(materialManager()->getAt(doorMesh.materials[0], first));
    ASSERT_TRUE(materialManager()->getAt(doorMesh.materials[1], second));
    EXPECT_EQ(first.diffuseColor(), acedGetRGB(1));
    EXPECT_DOUBLE_EQ(first.shininess(), 0.9) << "the nested entity's own data";
    EXPECT_EQ(second.diffuseColor(), acedGetRGB(3));
    EXPECT_DOUBLE_EQ(second.shininess(), MaterialData().shininess())
        << "defaults for an entity without data";

    const fs::path file = path("stream.wrl");
    ASSERT_TRUE(real.write(file.wstring().c_str()));
    const auto text = lines(readFile(file));
    EXPECT_GE(findLine(text, "  DEF ACAD_Walls Transform {"), 0);
    // One shape for the face on Walls and one for each of the door's two materials: 1 + 2 = 3.
    EXPECT_EQ(countLines(text, "      Shape {"), 3);
    expectValid(file);
}

TEST(CaptureStreamClass, RegistersUnderItsBaseAndRefusesAStrangerOfItsName)
{
    CstStreamVrml::rxInit();
    AcRxClass* registered = CstStreamVrml::desc();
    ASSERT_NE(registered, nullptr);
    // A second registration must leave the class already registered in place, hence the same
    // pointer below.
    CstStreamVrml::rxInit();
    EXPECT_EQ(CstStreamVrml::desc(), registered);
    EXPECT_EQ(registered->parentName(), L"CstStreamAcad");
    EXPECT_EQ(registered->create(), nullptr) << "no factory";
    // Frees the name again, so that the block below can register a stranger under it.
    CstStreamVrml::rxUninit();
    EXPECT_EQ(CstStreamVrml::desc(), nullptr);
    // The statement runs in a child process, which is expected to exit with code 3 and the
    // message; the stranger's class therefore never enters this process's registry.
    EXPECT_EXIT(
        {
            newAcRxClass(L"CstStreamVrml", L"CstStreamAcad");
            CstStreamVrml::rxInit();
        },
        ::testing::ExitedWithCode(3), "Class mismatch");
}
} // namespace
