// The stream's own contract: matrices, what never gets out, what it tells its caller, its class.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>

#include "facetor/FacetorModule.h"
#include "facetor/FacetorTestSupport.h"
#include "host/db/AcDbFace.h"
#include "host/db/AcDbLine.h"
#include "host/db/AcDbPolyFaceMesh.h"
#include "host/db/AcDbPolygonMesh.h"
#include "host/db/AcDbText.h"
#include "host/rx/AcRxClass.h"
#include "host/rx/AcRxDictionary.h"

namespace
{
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(CstStreamAcad, PushedLastActsFirst)
{
    // The fourth corner repeats the third, so the face is a triangle and three corners are
    // expected back.
    AcDbFace face({1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 1, 0});
    RecordingStream stream;
    stream.pushXform(AcGeMatrix3d::scaling(2));
    stream.pushXform(AcGeMatrix3d::translation({1, 0, 0}));
    stream.stream(&face, 1);
    ASSERT_EQ(stream.faces.size(), 1u);
    // S·M·p = 2·(p + (1,0,0)); the other order would give 2p + (1,0,0).
    EXPECT_TRUE(sameCorners(stream.faces[0].corners, {{4, 0, 0}, {6, 0, 0}, {6, 2, 0}}));
}

// One entity that carries or produces a non-finite coordinate, and what should remain of it.
// `skipped` also decides the expected result of the call: it returns true only when no face was
// left out.
struct NonFiniteCase
{
    const char* why;
    // Makes a fresh entity on the heap; the loop below takes ownership of it.
    std::function<AcDbEntity*()> make;
    AcGeMatrix3d xform;
    std::size_t faces;
    unsigned long skipped;
};

AcDbEntity* polygonMesh3x3WithNanCorner()
{
    auto* mesh = new AcDbPolygonMesh;
    AcDbPolygonMeshData& d = *mesh->dataForWrite();
    d.mSize = 3;
    d.nSize = 3;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            d.vertices.emplace_back(j, i, 0);
    // Vertex 0 is a corner of the grid and belongs to one of the 2 x 2 cells, so one face is lost
    // and three remain. The middle vertex would have spoilt all four.
    d.vertices[0].x = kNan;
    return mesh;
}

TEST(CstStreamAcad, NonFiniteCoordinatesNeverGetOut)
{
    const NonFiniteCase cases[] = {
        {.why = "face with a NaN corner",
         .make =
             [] {
                 return new AcDbFace({0, 0, 0}, {kNan, 0, 0}, {1, 1, 0}, {1, 1, 0});
             },
         .xform = {},
         .faces = 0,
         .skipped = 1},
        {.why = "grid with one NaN vertex keeps its other three faces",
         .make = polygonMesh3x3WithNanCorner,
         .xform = {},
         .faces = 3,
         .skipped = 1},
        {.why = "an unused infinite vertex of a polyface is not handed over either",
         .make =
             []
         {
             // Corner numbers count from 1, so 1, 3, 4 passes over the infinite second vertex, and
             // the closing 0 is an unused corner. The tessellator still copies all four vertices
             // into the shell; leaving out the unused one is up to the sink.
             auto* mesh = new AcDbPolyFaceMesh;
             mesh->dataForWrite()->vertices = {{0, 0, 0}, {kInf, 0, 0}, {1, 0, 0}, {1, 1, 0}};
             mesh->dataForWrite()->faces = {{{1, 3, 4, 0}, {}}};
             return mesh;
         },
         .xform = {},
         .faces = 1,
         .skipped = 0},
        {.why = "a matrix scaling by 1e300 overflows every point",
         .make =
             [] {
                 // The coordinate 1e10 is what overflows: times 1e300 it gives 1e310, past the
                 // largest double of about 1.8e308. One infinite corner is enough to skip the
                 // face.
                 return new AcDbFace({1, 0, 0}, {2, 0, 0}, {2, 1e10, 0}, {2, 1, 0});
             },
         .xform = AcGeMatrix3d::scaling(1e300),
         .faces = 0,
         .skipped = 1},
        {.why = "a wall of infinite thickness",
         .make =
             []
         {
             // An infinite thickness is not zero, so the line is extruded. Its offset along Z is
             // infinite, and 0 times infinity makes the other two components NaN, which spoils the
             // second row of the band's single face.
             auto* line = new AcDbLine;
             *line->dataForWrite() = {{0, 0, 0}, {1, 0, 0}, kInf, AcGeVector3d::kZAxis};
             return line;
         },
         .xform = {},
         .faces = 0,
         .skipped = 1},
    };
    for (const NonFiniteCase& c : cases)
    {
        std::unique_ptr<AcDbEntity> entity(c.make());
        RecordingStream stream;
        stream.pushXform(c.xform);
        // The result is false as soon as one face is skipped, even for the grid whose other three
        // faces do get out.
        EXPECT_EQ(stream.stream(entity.get(), 1), c.skipped == 0) << c.why;
        EXPECT_EQ(stream.faces.size(), c.faces) << c.why;
        EXPECT_EQ(stream.lastStreamSkippedFaceCount(), c.skipped) << c.why;
        // Looks at the points as handed over rather than at the faces' corners, because a bad
        // vertex that no face uses would not show up in the faces.
        for (const AcGePoint3d& p : stream.points)
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << c.why;
        if (c.skipped > 0)
        {
            // Must stop here on a wrong count, since the next check reads the first message.
            ASSERT_EQ(stream.problems().size(), 1u) << c.why;
            EXPECT_NE(stream.problems()[0].find(L"with a non-finite coordinate left out"),
                      std::wstring::npos);
        }
    }
}

TEST(CstStreamAcad, TellsWhichEntitiesYieldedNoFaces)
{
    AcDbFace face({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
    AcDbFace broken({0, 0, 0}, {kNan, 0, 0}, {1, 1, 0}, {0, 1, 0});
    AcDbText text;
    AcDbLine wire;
    RecordingStream stream;
    // The good face comes last on purpose: the count checked next belongs to the last call alone,
    // so it is 1, not the 2 faces of the whole loop.
    for (AcDbEntity* entity :
         std::initializer_list<AcDbEntity*>{&face, &broken, &text, &wire, &face})
        stream.stream(entity, 1);
    EXPECT_EQ(stream.lastStreamFaceCount(), 1u);
    stream.stream(&text, 1);
    EXPECT_EQ(stream.lastStreamFaceCount(), 0u) << "per call, not cumulative";

    const auto& tally = stream.classTally();
    ASSERT_EQ(tally.size(), 3u);
    // The good face went in twice and the broken one once: three entities and two faces. The
    // broken one counts both as a skipped face and as an entity without faces.
    const CstStreamAcad::ClassTally& faces = tally.at(L"AcDbFace");
    EXPECT_EQ(faces.entities, 3u);
    EXPECT_EQ(faces.entitiesWithoutFaces, 1u);
    EXPECT_EQ(faces.faces, 2u);
    EXPECT_EQ(faces.skippedFaces, 1u);
    // Once in the loop and once in the separate call after it; the tally runs on across calls,
    // unlike the face count.
    EXPECT_EQ(tally.at(L"AcDbText").entitiesWithoutFaces, 2u);
    EXPECT_EQ(tally.at(L"AcDbLine").entitiesWithoutFaces, 1u);
    EXPECT_FALSE(stream.stream(nullptr, 1));
}

// Throws from inside a nested entity's geometry.
class ThrowingStream : public RecordingStream
{
  public:
    using RecordingStream::RecordingStream;
    // Cleared by the test after the first failure, so that the same stream object can be tried
    // again.
    bool armed = true;

  protected:
    void emitShell(Adesk::UInt32 vertexCount, const AcGePoint3d* vertices,
                   Adesk::UInt32 faceListSize, const Adesk::Int32* faceList,
                   const AcGiEdgeData* edgeData, const AcGiFaceData* faceData,
                   const AcGiVertexData* vertexData, const resbuf* xdata, bool flag) override
    {
        // Throws before anything is recorded, so the failed call adds nothing to `faces` and the
        // later count of 1 is the loose face alone.
        if (armed)
            throw std::runtime_error("callback failed");
        RecordingStream::emitShell(vertexCount, vertices, faceListSize, faceList, edgeData,
                                   faceData, vertexData, xdata, flag);
    }
};

// The exception leaves from two levels down, inside a block reference. Both the opened objects and
// the stream's nesting state (colour, depth, transform) must be restored on that path.
TEST(CstStreamAcad, ACallbackThatThrowsLeavesTheStreamUsable)
{
    TestDrawing drawing;
    const AcDbObjectId block = drawing.addBlock(L"B");
    auto* inner = new AcDbFace({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0});
    inner->setColorIndex(AcDb::kColorByBlock);
    drawing.put(inner, block);
    auto* reference = new AcDbBlockReference({5, 0, 0}, block);
    reference->setColorIndex(3);
    const AcDbObjectId id = drawing.put(reference);
    ThrowingStream stream(&drawing.db);
    EXPECT_THROW(drawing.stream(stream, id), std::runtime_error);
    AcDbFace* opened = nullptr;
    // The nested entity was closed on the way out: it opens for write again.
    AcDbBlockTableRecord* record = nullptr;
    ASSERT_EQ(acdbOpenObject(record, block, AcDb::kForRead), Acad::eOk);
    const AcDbObjectId innerId = record->entityIds().front();
    record->close();
    ASSERT_EQ(acdbOpenObject(opened, innerId, AcDb::kForWrite), Acad::eOk);
    opened->close();

    stream.armed = false;
    AcDbFace loose({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0});
    // A BYBLOCK colour shows whether the reference was really left: it resolves to 3 inside it and
    // to 7 at top level. Likewise the corner at the origin would land at x = 5 under the
    // reference's transform.
    loose.setColorIndex(AcDb::kColorByBlock);
    stream.stream(&loose, 1);
    ASSERT_EQ(stream.faces.size(), 1u);
    EXPECT_EQ(stream.faces[0].color, 7) << "top level again, not inside the reference of colour 3";
    EXPECT_EQ(stream.faces[0].depth, 0);
    EXPECT_TRUE(near(stream.faces[0].corners[0], {0, 0, 0})) << "without the reference's transform";
}

TEST(CstStreamAcad, RunTimeClass)
{
    ASSERT_TRUE(facetorInitialize());
    EXPECT_TRUE(facetorInitialize()) << "again: already ours";
    AcRxClass* desc = CstStreamAcad::desc();
    ASSERT_NE(desc, nullptr);
    EXPECT_STREQ(desc->name(), L"CstStreamAcad");
    EXPECT_EQ(desc->parentName(), L"AcRxObject");
    RecordingStream stream;
    EXPECT_EQ(stream.isA(), desc);
    EXPECT_EQ(CstStreamAcad::cast(&stream), &stream);
    // A subclass registered by name under ours, as the capture stream is.
    AcRxClass* derived = newAcRxClass(L"FacetorTestDerivedStream", L"CstStreamAcad");
    EXPECT_TRUE(derived->isDerivedFrom(desc));
    deleteAcRxClass(derived);

    // Takes the class out of the dictionary, which frees its name for the foreign class registered
    // next.
    facetorUninitialize();
    EXPECT_EQ(acrxClassDictionary()->at(L"CstStreamAcad"), nullptr);
    AcRxClass* foreign = newAcRxClass(L"CstStreamAcad", L"AcRxObject");
    EXPECT_FALSE(facetorInitialize()) << "the name is someone else's";
    deleteAcRxClass(foreign);
    // With the foreign class gone the name can be taken again; this also leaves the class
    // registered when the test ends.
    EXPECT_TRUE(facetorInitialize());
    EXPECT_NE(CstStreamAcad::desc(), nullptr);
}
} // namespace
