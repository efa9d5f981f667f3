#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/db/AcDb2dPolyline.h"
#include "host/db/AcDb3dPolyline.h"
#include "host/db/AcDbBlockTable.h"
#include "host/db/AcDbPolyFaceMesh.h"
#include "host/db/AcDbPolygonMesh.h"
#include "host/dxf/DxfDatabaseReader.h"
#include "host/dxf/DxfDrawingSource.h"
#include "host/dxf/DxfReadContext.h"
#include "host/dxf/DxfRecordStarts.h"
#include "host/dxf/DxfTestDatabase.h"
#include "host/dxf/DxfVertexPieces.h"
#include "host/rx/AcRxClass.h"
#include "host/win/WideText.h"

namespace
{
std::string pointText(const AcGePoint3d& p)
{
    return " " + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z);
}

// The geometry of the four kinds of polyline, every vertex and face.
std::string polylineText(const AcDbEntity& entity)
{
    std::string out;
    if (const auto* mesh = AcDbPolyFaceMesh::cast(&entity))
    {
        for (const AcGePoint3d& p : mesh->data().vertices)
            out += pointText(p);
        for (const AcDbPolyFaceMeshData::Face& face : mesh->data().faces)
        {
            out += " f";
            for (const Adesk::Int32 corner : face.vertexIndices)
                out += " " + std::to_string(corner);
            out += " c" + (face.colorIndex ? std::to_string(*face.colorIndex) : "-");
        }
    }
    else if (const auto* grid = AcDbPolygonMesh::cast(&entity))
    {
        const AcDbPolygonMeshData& d = grid->data();
        out += " " + std::to_string(d.mSize) + "x" + std::to_string(d.nSize);
        for (const AcGePoint3d& p : d.vertices)
            out += pointText(p);
        out += " fitted";
        for (const AcGePoint3d& p : d.fittedVertices)
            out += pointText(p);
    }
    else if (const auto* line3d = AcDb3dPolyline::cast(&entity))
        for (const AcDb3dPolylineData::Vertex& v : line3d->data().vertices)
            out += pointText(v.position) + " /" + std::to_string(v.flags);
    else if (const auto* line2d = AcDb2dPolyline::cast(&entity))
        for (const AcDb2dPolylineData::Vertex& v : line2d->data().vertices)
            out += pointText(v.position) + " b" + std::to_string(v.bulge) + " w" +
                   std::to_string(v.startWidth) + "-" + std::to_string(v.endWidth) + " /" +
                   std::to_string(v.flags);
    return out;
}

// What a reader made of a drawing, as text: the handle seed, every entity of every block table
// record with its owner, class, handle, layer, colour, record place and geometry, and every
// remark.
std::string readAs(const std::string& text, const DxfDatabaseReader::Options& options)
{
    DxfDrawingSource source;
    source.sourceName = "vertices.dxf";
    EXPECT_TRUE(source.file.assign(text));
    AcDbDatabase db(false);
    DxfIssues issues;
    if (!DxfDatabaseReader::read(source, db, issues, options))
        return "not read: " + issues.report();
    std::string out = "seed " + std::to_string(db.handseed().value()) + "\n";
    AcDbBlockTable* table = nullptr;
    if (db.getBlockTable(table, AcDb::kForRead) != Acad::eOk)
        return out + "no block table\n";
    for (const AcDbObjectId block : table->recordIds())
        for (const AcDbEntity* entity : dxfEntitiesOf(db, block))
            out +=
                std::to_string(block.handle().value()) + " " + wideToUtf8(entity->isA()->name()) +
                " " + std::to_string(entity->handle().value()) + " " + wideToUtf8(entity->layer()) +
                " " + std::to_string(entity->colorIndex()) + " @" +
                std::to_string(source.recordOf(entity->objectId())) + polylineText(*entity) + "\n";
    table->close();
    return out + issues.report();
}

std::string number(int i)
{
    return std::to_string(i / 4) + "." + std::to_string(i % 4 * 25);
}

// A polyface mesh of `count` points in a row and a triangle per point after the first two, a few
// with a colour and an invisible edge.
std::string polyface(DxfFlavour f, int count)
{
    std::string out = dxfEntity(f, "POLYLINE",
                                "  8\nMesh\n 66\n1\n 70\n64\n 71\n" + std::to_string(count) +
                                    "\n 72\n" + std::to_string(count - 2) + "\n");
    for (int i = 0; i < count; ++i)
        out += dxfEntity(f, "VERTEX",
                         "  8\nMesh\n 10\n" + number(i) + "\n 20\n" + number(i * 7 % 13) +
                             "\n 30\n" + number(i % 5) + "\n 70\n192\n");
    for (int i = 3; i <= count; ++i)
        out += dxfEntity(f, "VERTEX",
                         "  8\nMesh\n" + std::string(i % 7 == 0 ? " 62\n3\n" : "") +
                             " 10\n0\n 20\n0\n 30\n0\n 70\n128\n 71\n" + std::to_string(i - 2) +
                             "\n 72\n" + std::to_string(i % 11 == 0 ? -(i - 1) : i - 1) +
                             "\n 73\n" + std::to_string(i) + "\n");
    return out + dxfEntity(f, "SEQEND", "  8\nMesh\n");
}

// A polyline of `count` vertices whose POLYLINE record has `groups` and whose vertices each add
// `extra(i)`.
template <typename Extra>
std::string polyline(DxfFlavour f, const std::string& groups, int count, Extra extra)
{
    std::string out = dxfEntity(f, "POLYLINE", "  8\nLines\n 66\n1\n" + groups);
    for (int i = 0; i < count; ++i)
        out += dxfEntity(f, "VERTEX",
                         "  8\nLines\n 10\n" + number(i) + "\n 20\n" + number(i * 3 % 17) +
                             "\n 30\n" + number(i % 3) + "\n" + extra(i));
    return out + dxfEntity(f, "SEQEND", "  8\nLines\n");
}

std::string polyline3d(DxfFlavour f, int count)
{
    return polyline(f, " 70\n9\n", count, [](int) { return std::string(" 70\n32\n"); });
}

// A smoothed 6 x `columns` mesh: its control points (flag 16) and fitted points in turns.
std::string polygonMesh(DxfFlavour f, int columns)
{
    return polyline(f, " 70\n20\n 71\n6\n 72\n" + std::to_string(columns) + "\n 75\n6\n",
                    2 * 6 * columns,
                    [](int i) { return std::string(i % 2 == 0 ? " 70\n16\n" : " 70\n64\n"); });
}

// Bulges and widths of their own on some vertices, the polyline's default widths on the rest.
std::string polyline2d(DxfFlavour f, int count)
{
    return polyline(f, " 70\n1\n 30\n2.5\n 40\n0.5\n 41\n0.75\n", count,
                    [](int i)
                    {
                        return i % 3 == 0 ? " 42\n0." + std::to_string(i % 10) + "\n 40\n1\n" +
                                                " 41\n" + std::to_string(i % 4) + "\n"
                                          : std::string();
                    });
}

std::string line(DxfFlavour f, int i)
{
    return dxfEntity(f, "LINE", "  8\n0\n 10\n" + std::to_string(i) + "\n 20\n0\n 11\n1\n 21\n2\n");
}

// Every kind of long polyline between lines, one in a block definition that an INSERT shows.
std::string drawingOfPolylines(DxfFlavour f)
{
    const std::string block =
        dxfBlock(f, "Terrain", "30", polyface(f, 60) + line(f, 0) + polyline3d(f, 50));
    const std::string entities = line(f, 1) + polyface(f, 120) + polyline3d(f, 150) + line(f, 2) +
                                 polygonMesh(f, 8) + polyline2d(f, 90) +
                                 dxfEntity(f, "INSERT", "  8\n0\n  2\nTerrain\n 10\n0\n 20\n0\n") +
                                 line(f, 3);
    return dxfDrawing(f, entities, block,
                      f == DxfFlavour::kR2000 ? dxfBlockRecord("Terrain", "30") : "");
}

std::string withLineEndings(const std::string& text, const std::string& ending)
{
    std::string out;
    for (const char c : text)
        out += c == '\n' ? ending : std::string(1, c);
    return out;
}

// `text` with `what` put before the `nth` "\n0\nVERTEX" at or after a third of it (R12 form).
std::string insertedBeforeVertex(const std::string& text, const std::string& what, int nth = 0)
{
    std::size_t at = text.size() / 3;
    for (int i = 0; i <= nth; ++i)
        at = text.find("\n0\nVERTEX", at + 1);
    std::string out = text;
    return out.insert(at + 1, what);
}

std::string replacedAfterThird(const std::string& text, const std::string& from,
                               const std::string& to)
{
    std::string out = text;
    return out.replace(out.find(from, out.size() / 3), from.size(), to);
}

std::string replacedLast(const std::string& text, const std::string& from, const std::string& to)
{
    std::string out = text;
    return out.replace(out.rfind(from), from.size(), to);
}

struct VertexCase
{
    const char* why;
    std::string text;
};

TEST(DxfVertexPieces, PolylinesReadInPiecesAreThePolylinesReadWhole)
{
    const std::string r12 = drawingOfPolylines(DxfFlavour::kR12);
    const std::string r2000 = drawingOfPolylines(DxfFlavour::kR2000);
    const VertexCase cases[] = {
        {.why = "release 12, no handles", .text = r12},
        {.why = "release 2000, handles and owners", .text = r2000},
        {.why = "CR LF line endings", .text = withLineEndings(r2000, "\r\n")},
        {.why = "a vertex holds the largest handle: the seed is above it",
         .text = replacedAfterThird(r2000, "0\nVERTEX\n5\n", "0\nVERTEX\n5\nFFFFF\n5\n")},
        {.why = "a remark after the polylines names its line",
         .text = replacedLast(r12, " 21\n2\n", " 21\n2x\n")},
        {.why = "comments between vertices and inside one",
         .text = insertedBeforeVertex(insertedBeforeVertex(r12, "999\nnote\n"),
                                      "999\n0\n999\nVERTEX\n", 3)},
        {.why = "vertices on a layer called SEQEND",
         .text = replacedAfterThird(r12, "0\nVERTEX\n  8\nMesh\n", "0\nVERTEX\n  8\nSEQEND\n")},
        {.why = "a bad number in a vertex: reported at its line",
         .text = replacedAfterThird(r12, "\n 10\n", "\n 10\n1.5x\n 10\n")},
        {.why = "an unreadable number in a vertex",
         .text = replacedAfterThird(r12, "\n 20\n", "\n 20\nabc\n 20\n")},
        {.why = "a value line missing: a cut's 0 line is a value in truth",
         .text = replacedAfterThird(r12, "\n 30\n0.25\n0\nVERTEX\n", "\n 30\n0\nVERTEX\n")},
        {.why = "a record other than VERTEX among the vertices",
         .text = insertedBeforeVertex(r12, line(DxfFlavour::kR12, 9))},
        {.why = "a polyline without SEQEND, more polylines after it",
         .text = replacedAfterThird(r12, "0\nSEQEND\n", "")},
        {.why = "the file ends inside the vertices",
         .text = r12.substr(0, r12.find("0\nVERTEX", r12.size() * 2 / 3))},
        {.why = "an odd line in a vertex",
         .text = insertedBeforeVertex(r12, "0\nVERTEX\n8\nMesh\nodd\n", 2)},
    };
    // Runs of a few hundred bytes are cut, so that a small drawing shows every kind of cut; the
    // section is read whole or in pieces, a piece holding polylines.
    const DxfDatabaseReader::Options ways[] = {
        {.threads = 3, .vertexPieceMinimumBytes = 64},
        {.threads = 8, .vertexPieceMinimumBytes = 64},
        {.threads = 3, .pieceMinimumBytes = 256, .vertexPieceMinimumBytes = 64},
        {.threads = 8, .pieceMinimumBytes = 1024, .vertexPieceMinimumBytes = 64},
    };
    for (const VertexCase& c : cases)
    {
        const std::string whole = readAs(c.text, {.threads = 1});
        for (const DxfDatabaseReader::Options& way : ways)
            EXPECT_EQ(readAs(c.text, way), whole)
                << c.why << ", " << way.threads << " threads, sections from "
                << way.pieceMinimumBytes << " bytes";
    }
}

TEST(DxfVertexPieces, EveryPrefixOfADrawingReadsAsWhenReadWhole)
{
    // Wherever a file breaks off, inside a number, a record or between them, the run's pieces
    // meet the end as the usual reading does.
    const std::string text = dxfDrawing(DxfFlavour::kR2000, polyface(DxfFlavour::kR2000, 12) +
                                                                line(DxfFlavour::kR2000, 1));
    const std::size_t first = text.find("0\nVERTEX\n");
    for (std::size_t size = first; size < text.size(); ++size)
    {
        const std::string prefix = text.substr(0, size);
        EXPECT_EQ(readAs(prefix, {.threads = 4, .vertexPieceMinimumBytes = 16}),
                  readAs(prefix, {.threads = 1}))
            << size << " bytes";
    }
}

TEST(DxfVertexPieces, TheEndOfARunIsFoundInExactlyOneOfTwoStretchesNextToEachOther)
{
    // The windows of the search for the SEQEND end anywhere, also inside its word or its lines;
    // a value SEQEND (a layer called so) is no record.
    const std::string text = "0\nVERTEX\n  8\nSEQEND\n 10\n1\n  0\r\n SEQEND \r\n  8\n0\n0\nEOF\n";
    const std::size_t record = text.find("  0\r\n SEQEND");
    for (std::size_t split = 0; split <= text.size(); ++split)
    {
        const std::optional<std::size_t> before = findDxfRecordOfType(text, 0, split, "SEQEND");
        const std::optional<std::size_t> after =
            findDxfRecordOfType(text, split, text.size(), "SEQEND");
        EXPECT_NE(before.has_value(), after.has_value()) << split;
        EXPECT_EQ(before.value_or(after.value_or(0)), record) << split;
        EXPECT_EQ(findDxfRecordOfTypeOnThreads(text, 0, "SEQEND", 3, split + 1), record) << split;
    }
}

// The run of the first polyline of `text`, as the reader hands it over: the builder begun with
// its POLYLINE record.
struct FirstRun
{
    explicit FirstRun(const std::string& text) : bytes(text), context(issues), builder(context)
    {
        const std::size_t polyline = text.find("0\nPOLYLINE\n");
        const std::size_t vertex = text.find("0\nVERTEX\n", polyline);
        DxfTagReader tags = DxfTagReader::asciiPiece(bytes.substr(0, vertex), {polyline, 1});
        DxfRecord record;
        record.type = "POLYLINE";
        for (DxfTag tag; tags.next(tag);)
            record.tags.push_back(tag);
        builder.begin(record);
        run = {bytes,
               {vertex, static_cast<std::size_t>(
                            std::count(text.begin(), text.begin() + vertex, '\n') + 1)},
               "AC1009",
               ""};
    }

    std::string_view bytes;
    DxfIssues issues;
    DxfReadContext context;
    DxfPolylineBuilder builder;
    DxfVertexPieces::Run run;
};

TEST(DxfVertexPieces, TakesACleanRunAndLeavesADamagedOne)
{
    // The comparison above holds also when nothing is read in pieces; this pins that a clean run
    // is, up to the 0 group of its SEQEND with the line it is on, and a damaged one is not.
    const std::string clean = dxfDrawing(DxfFlavour::kR12, polyface(DxfFlavour::kR12, 100));
    // The SEQEND is searched in windows from the smallest run on: windows of a few bytes end
    // inside words and lines.
    for (const std::size_t minimumBytes : {5, 16, 64, 3000})
    {
        FirstRun first(clean);
        DxfLoadPlan plan;
        const std::optional<DxfPosition> end =
            DxfVertexPieces::read(first.run, first.builder, plan, 5, minimumBytes);
        ASSERT_TRUE(end.has_value()) << minimumBytes;
        EXPECT_EQ(clean.substr(end->offset, 9), "0\nSEQEND\n");
        EXPECT_EQ(end->line, static_cast<std::size_t>(
                                 std::count(clean.begin(), clean.begin() + end->offset, '\n') + 1));
        const std::unique_ptr<AcDbEntity> mesh = first.builder.finish();
        const auto* faces = AcDbPolyFaceMesh::cast(mesh.get());
        ASSERT_NE(faces, nullptr);
        EXPECT_EQ(faces->data().vertices.size(), 100u);
        EXPECT_EQ(faces->data().faces.size(), 98u);
        EXPECT_TRUE(first.issues.empty()) << first.issues.report();
    }

    const std::string damaged = replacedAfterThird(clean, "\n 10\n", "\n 10\n1.5x\n 10\n");
    FirstRun broken(damaged);
    DxfLoadPlan untouched;
    EXPECT_FALSE(DxfVertexPieces::read(broken.run, broken.builder, untouched, 5, 64).has_value());
    const std::unique_ptr<AcDbEntity> empty = broken.builder.finish();
    EXPECT_TRUE(AcDbPolyFaceMesh::cast(empty.get())->data().vertices.empty());
    EXPECT_EQ(untouched.maxHandle, 0u);
}
} // namespace
