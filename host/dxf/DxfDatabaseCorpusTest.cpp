/*
 * Loads the drawings of a shared corpus into databases and compares what they hold with figures
 * obtained elsewhere. Entity counts are checked against a separate count on the tag layer and
 * against tables written down here; meshes, layer and view names, damage reports and a hyperlink
 * have tests of their own. The table-driven tests find a file by a part of its name, load it
 * afresh and compare. With no corpus folder every test is skipped, but once there are files, a
 * missing one that a table names is a failure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "host/db/AcDbCaseFold.h"
#include "host/db/AcDbLayerTable.h"
#include "host/db/AcDbPolyFaceMesh.h"
#include "host/db/AcDbPolygonMesh.h"
#include "host/db/AcDbSubDMesh.h"
#include "host/db/AcDbViewTable.h"
#include "host/dxf/DxfFileBytes.h"
#include "host/dxf/DxfStructureReader.h"
#include "host/dxf/DxfTestDatabase.h"
#include "host/win/WideText.h"

namespace
{
namespace fs = std::filesystem;

// The folder lies beside the source tree, whose place comes from the environment. Without the
// variable the path is empty and corpusFiles() finds nothing.
fs::path corpusFolder()
{
    const char* source = std::getenv("LUMORA_SOURCE_DIR");
    return source ? fs::path(source) / ".." / "shared" / "corpus" / "dxf" : fs::path();
}

std::vector<fs::path> corpusFiles()
{
    std::vector<fs::path> files;
    std::error_code error;
    const fs::path folder = corpusFolder();
    // Passing an error code makes a missing folder read as false and not throw, so that the tests
    // can skip.
    if (folder.empty() || !fs::is_directory(folder, error))
        return files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".dxf")
            files.push_back(entry.path());
    // The order matters to the tests as well as to the output: they take the first file whose name
    // contains the wanted part, and "libredwg_example_named_view" also fits the name with "_r2000"
    // after it.
    std::sort(files.begin(), files.end());
    return files;
}

// The outcome of one load. It owns the database, so entities and tables reached through it must
// not be used once it is gone.
struct LoadedFile
{
    std::unique_ptr<AcDbDatabase> db;
    DxfIssues issues;
    Acad::ErrorStatus status = Acad::eOk;
};

LoadedFile load(const fs::path& path)
{
    LoadedFile file;
    AcDbDatabase* db = nullptr;
    file.status = readDxfDrawing(path.wstring().c_str(), db, file.issues);
    // The reader hands the database back through a plain pointer. Taking it over at once frees it
    // with the LoadedFile, and a null pointer simply leaves db empty.
    file.db.reset(db);
    return file;
}

// The entity records of a file, counted on the tag layer alone: every record of ENTITIES and
// BLOCKS but the block brackets and the records that belong to another entity.
std::map<std::wstring, int> recordCounts(std::string_view bytes)
{
    std::map<std::wstring, int> counts;
    DxfTagReader tags(bytes);
    DxfStructureReader structure(tags);
    DxfSection section;
    DxfRecord record;
    while (structure.nextSection(section))
        while (structure.nextRecord(record))
        {
            const std::string_view type = record.type;
            // A POLYLINE followed by four VERTEX records and a SEQEND counts as one, because the
            // database holds the vertices within their polyline. ATTRIB is left out in the same
            // way, as part of its INSERT.
            if ((section.name != "ENTITIES" && section.name != "BLOCKS") || type == "BLOCK" ||
                type == "ENDBLK" || type == "VERTEX" || type == "SEQEND" || type == "ATTRIB")
                continue;
            // Each byte is widened by itself, which is enough for type names in ASCII.
            ++counts[std::wstring(type.begin(), type.end())];
        }
    return counts;
}

// Lists the layers in the order of the table's record ids. If the table cannot be opened the list
// is empty; once opened, it must be closed again before returning.
std::vector<std::wstring> layerNames(AcDbDatabase& db)
{
    std::vector<std::wstring> names;
    AcDbLayerTable* table = nullptr;
    if (db.getLayerTable(table, AcDb::kForRead) != Acad::eOk)
        return names;
    for (AcDbObjectId id : table->recordIds())
        names.push_back(AcDbSymbolTableRecord::cast(db.residentObject(id))->name());
    table->close();
    return names;
}

TEST(DxfDatabaseCorpus, EveryFileLoadsWithTheEntitiesItHolds)
{
    const std::vector<fs::path> files = corpusFiles();
    if (files.empty())
        GTEST_SKIP() << "missing input: no corpus beside the source tree";
    for (const fs::path& path : files)
    {
        const std::string name = path.filename().string();
        SCOPED_TRACE(name);
        const LoadedFile file = load(path);
        // Stops the test here on failure, since the lines below dereference the database. The
        // issues go into the message to show why the load failed.
        ASSERT_EQ(file.status, Acad::eOk) << file.issues.report(name);
        std::cout << name << ": " << file.issues.count() << " issues\n" << file.issues.report(name);
        DxfFileBytes bytes;
        std::string error;
        ASSERT_TRUE(bytes.read(path.string(), error));
        // Whole maps are compared, so a type that only one side knows fails as surely as a
        // differing number. A reader that drops an entity cannot hide it, as the other count does
        // not go through the database.
        EXPECT_EQ(dxfTypeCounts(*file.db), recordCounts(bytes.bytes()));
        EXPECT_FALSE(file.db->modelSpaceId().isNull());
        // Loading fills the database by creating objects, yet a freshly read drawing must look
        // unchanged to whoever asks for changes.
        AcArray<AcDbObjectId> changed;
        file.db->getChangedObjects(changed);
        EXPECT_EQ(changed.length(), 0) << "nothing read counts as a change";
    }
}

// The counts the corpus's README gives (its largest entity types, LAYER entries). Its layer counts
// include "Defpoints", which its reader adds to a drawing that lacks it.
struct CorpusCase
{
    const char* why;
    // A part of the file name, which has to be distinctive enough for the first match in sorted
    // order to be the right file.
    const char* file;
    // Only the types listed are compared; a drawing may hold others, and they do not fail the
    // case.
    std::map<std::wstring, int> counts;
    // The layers expected, with "Defpoints" counted whether or not the drawing has it. 0 means the
    // layers are not checked.
    int layers;
};

const CorpusCase kCorpusCases[] = {
    {.why = "showcase drawing, R2018",
     .file = "acadsharp_sample_r2018",
     .counts = {{L"LINE", 98},
                {L"POINT", 40},
                {L"MTEXT", 36},
                {L"TEXT", 29},
                {L"LWPOLYLINE", 23},
                {L"MULTILEADER", 15},
                {L"SOLID", 14},
                {L"INSERT", 14},
                {L"CIRCLE", 13},
                {L"DIMENSION", 11}},
     .layers = 19},
    {.why = "the same drawing as R12: POLYLINEs, anonymous blocks",
     .file = "acadsharp_sample_r12",
     .counts = {{L"LINE", 1324},
                {L"SOLID", 345},
                {L"POLYLINE", 312},
                {L"TEXT", 256},
                {L"INSERT", 83},
                {L"POINT", 40},
                {L"CIRCLE", 13},
                {L"DIMENSION", 11},
                {L"ATTDEF", 5},
                {L"ARC", 3}},
     .layers = 21},
    {.why = "polyfaces inside a block, no tables",
     .file = "assimp_wuson",
     .counts = {{L"INSERT", 1}, {L"POLYLINE", 1}},
     .layers = 0},
    {.why = "empty header, 3DFACEs only",
     .file = "assimp_pinkegg",
     .counts = {{L"3DFACE", 288}},
     .layers = 0},
    {.why = "3DFACEs inside blocks, UTF-8 layers",
     .file = "libredwg_3dface_chinese_layers",
     .counts = {{L"3DFACE", 132},
                {L"LINE", 77},
                {L"POINT", 42},
                {L"INSERT", 29},
                {L"ACAD_PROXY_ENTITY", 25},
                {L"MTEXT", 17},
                {L"DIMENSION", 14},
                {L"ELLIPSE", 13},
                {L"ARC", 4},
                {L"LWPOLYLINE", 3}},
     .layers = 27},
    {.why = "MESH and surfaces, R2004",
     .file = "libredwg_mesh_and_surfaces",
     .counts = {{L"LWPOLYLINE", 4},
                {L"LINE", 4},
                {L"MESH", 2},
                {L"ELLIPSE", 2},
                {L"POINT", 1},
                {L"EXTRUDEDSURFACE", 1},
                {L"LOFTEDSURFACE", 1},
                {L"REVOLVEDSURFACE", 1},
                {L"SWEPTSURFACE", 1},
                {L"PLANESURFACE", 1}},
     .layers = 2},
    {.why = "cp1252 R2000",
     .file = "libredwg_example_named_view_r2000",
     .counts = {{L"LINE", 68},
                {L"POINT", 46},
                {L"MTEXT", 18},
                {L"SOLID", 15},
                {L"LWPOLYLINE", 11},
                {L"INSERT", 10},
                {L"DIMENSION", 9},
                {L"ARC", 5},
                {L"ATTDEF", 3},
                {L"SPLINE", 2}},
     .layers = 5},
    {.why = "the first UTF-8 release",
     .file = "libredwg_example_r2007",
     .counts = {{L"LINE", 68},
                {L"POINT", 46},
                {L"MTEXT", 18},
                {L"SOLID", 15},
                {L"LWPOLYLINE", 11},
                {L"INSERT", 10},
                {L"DIMENSION", 9},
                {L"ARC", 5},
                {L"ATTDEF", 3},
                {L"SPLINE", 2}},
     .layers = 5},
    {.why = "true colour, BYBLOCK",
     .file = "ezdxf_colors_truecolor_byblock",
     .counts = {{L"MTEXT", 18}, {L"LWPOLYLINE", 13}, {L"CIRCLE", 10}, {L"INSERT", 4}},
     .layers = 4},
    {.why = "one MINSERT with attributes (not counted as entities)",
     .file = "ezdxf_minsert_with_attribs",
     .counts = {{L"ATTDEF", 3}, {L"INSERT", 1}, {L"POLYLINE", 1}, {L"CIRCLE", 1}},
     .layers = 3},
    {.why = "binary DXF", .file = "ezdxf_binary_hyperlink", .counts = {{L"TEXT", 1}}, .layers = 2},
    {.why = "ENDSEC without SECTION, several ENTITIES sections, no EOF",
     .file = "recover01",
     .counts = {{L"LINE", 1441}, {L"TEXT", 63}},
     .layers = 0},
    {.why = "BLOCK_RECORDs outside their TABLE",
     .file = "recover02",
     .counts = {{L"TEXT", 59}, {L"LINE", 35}, {L"VIEWPORT", 4}, {L"LWPOLYLINE", 1}},
     .layers = 5},
    {.why = "2.7 MB of blocks and dimensions",
     .file = "dxfparser_curtainwall",
     .counts = {{L"LINE", 1747},
                {L"POINT", 846},
                {L"INSERT", 638},
                {L"MTEXT", 323},
                {L"DIMENSION", 293},
                {L"LWPOLYLINE", 174},
                {L"TEXT", 100},
                {L"HATCH", 87},
                {L"ARC", 75},
                {L"MULTILEADER", 62}},
     .layers = 22},
    {.why = "recursive blocks still load",
     .file = "recursive_block_pair",
     .counts = {{L"INSERT", 4}, {L"POINT", 1}},
     .layers = 0},
};

TEST(DxfDatabaseCorpus, CountsAgreeWithTheCorpusReadme)
{
    const std::vector<fs::path> files = corpusFiles();
    if (files.empty())
        GTEST_SKIP() << "missing input: no corpus beside the source tree";
    for (const CorpusCase& c : kCorpusCases)
    {
        SCOPED_TRACE(c.why);
        const auto path =
            std::find_if(files.begin(), files.end(),
                         [&](const fs::path& p)
                         { return p.filename().string().find(c.file) != std::string::npos; });
        ASSERT_NE(path, files.end()) << c.file;
        const LoadedFile file = load(*path);
        // Damaged files are among the cases, so what is asked for is a database; the status is not
        // looked at here.
        ASSERT_TRUE(file.db);
        const std::map<std::wstring, int> counts = dxfTypeCounts(*file.db);
        for (const auto& [type, count] : c.counts)
        {
            // A type the drawing lacks counts as 0, so the failure shows 0 against the number
            // expected and does not end the loop.
            const auto found = counts.find(type);
            EXPECT_EQ(found == counts.end() ? 0 : found->second, count) << wideToUtf8(type);
        }
        if (c.layers > 0)
        {
            const std::vector<std::wstring> layers = layerNames(*file.db);
            // The comparison goes through the database's own rule for equal names, so a different
            // spelling in upper or lower case does not add a second "Defpoints".
            const bool hasDefpoints = std::any_of(layers.begin(), layers.end(),
                                                  [](const std::wstring& layer)
                                                  { return acdbNamesEqual(layer, L"Defpoints"); });
            // Adds the layer the corpus's figures include when the drawing lacks it. With 19
            // expected, 18 layers without "Defpoints" pass, and so do 19 with it.
            EXPECT_EQ(static_cast<int>(layers.size()) + (hasDefpoints ? 0 : 1), c.layers);
        }
    }
}

// Vertices and faces of the meshes of a file, in drawing order of its blocks.
std::vector<std::string> meshSizes(AcDbDatabase& db)
{
    std::vector<std::string> sizes;
    AcDbBlockTable* table = nullptr;
    db.getBlockTable(table, AcDb::kForRead);
    for (AcDbObjectId block : table->recordIds())
        for (const AcDbEntity* entity : dxfEntitiesOf(db, block))
        {
            // The cast gives null for an entity of another class, so the chain tries the three
            // mesh classes in turn and entities of any other kind add nothing.
            if (const auto* polyface = AcDbPolyFaceMesh::cast(entity))
                sizes.push_back("polyface " + std::to_string(polyface->data().vertices.size()) +
                                "/" + std::to_string(polyface->data().faces.size()));
            else if (const auto* mesh = AcDbSubDMesh::cast(entity))
            {
                // The list holds, for each face, its number of corners and then that many vertex
                // indexes. In 4 0 1 2 3 3 0 1 4 the loop goes from 0 to 5 and then to 9, the end,
                // and has counted two faces.
                const std::vector<Adesk::Int32>& list = mesh->data().faceArray;
                std::size_t faces = 0;
                for (std::size_t i = 0; i < list.size(); i += static_cast<std::size_t>(list[i]) + 1)
                    ++faces;
                sizes.push_back("mesh " + std::to_string(mesh->data().vertices.size()) + "/" +
                                std::to_string(faces));
            }
            else if (const auto* grid = AcDbPolygonMesh::cast(entity))
                sizes.push_back("grid " + std::to_string(grid->data().mSize) + "x" +
                                std::to_string(grid->data().nSize) + "/" +
                                std::to_string(grid->data().vertices.size()));
        }
    table->close();
    return sizes;
}

// The meshes one file must hold, each as a short text with its kind and sizes. The texts must be
// spelled exactly as meshSizes() builds them: "polyface 8/6" is 8 vertices and 6 faces, "grid
// 6x4/24" a grid of 6 by 4 with 24 vertices.
struct MeshCase
{
    const char* why;
    const char* file;
    std::vector<std::string> sizes;
};

// The order within a row is that of the blocks and of the entities in each, so a change in the
// order of reading shows up here even if no mesh is lost.
const MeshCase kMeshCases[] = {
    {.why = "two MESHes and a polyface",
     .file = "acadsharp_sample_r2018",
     .sizes = {"mesh 62/72", "mesh 64/64", "polyface 5/2"}},
    {.why = "four polyfaces up to 680 vertices and 1174 faces",
     .file = "assimp_polyface_named_view",
     .sizes = {"polyface 8/6", "polyface 8/6", "polyface 680/1174", "polyface 72/104"}},
    {.why = "a polyface inside a block", .file = "assimp_wuson", .sizes = {"polyface 3205/3732"}},
    {.why = "MESH, and a polyface without its face count",
     .file = "ezdxf_uncommon",
     .sizes = {"mesh 56/54", "polyface 8/0", "polyface 8/3"}},
    {.why = "a cube with invisible edges", .file = "gdal_3d", .sizes = {"polyface 8/6"}},
    {.why = "MESHes of R2004",
     .file = "libredwg_mesh_and_surfaces",
     .sizes = {"mesh 14/6", "mesh 169/144"}},
    {.why = "polyface, MESH and an open 6 x 4 grid",
     .file = "netdxf_sample",
     .sizes = {"polyface 5/2", "mesh 62/72", "grid 6x4/24"}},
    {.why = "polyface of the example drawing",
     .file = "libredwg_example_named_view",
     .sizes = {"polyface 6/3"}},
};

TEST(DxfDatabaseCorpus, MeshesHoldTheirVerticesAndFaces)
{
    const std::vector<fs::path> files = corpusFiles();
    if (files.empty())
        GTEST_SKIP() << "missing input: no corpus beside the source tree";
    for (const MeshCase& c : kMeshCases)
    {
        SCOPED_TRACE(c.why);
        const auto path =
            std::find_if(files.begin(), files.end(),
                         [&](const fs::path& p)
                         { return p.filename().string().find(c.file) != std::string::npos; });
        ASSERT_NE(path, files.end()) << c.file;
        const LoadedFile file = load(*path);
        ASSERT_TRUE(file.db);
        // The whole list must agree: one mesh too many fails, as does one too few.
        EXPECT_EQ(meshSizes(*file.db), c.sizes);
    }
}

// One message a file must cause. A file with several kinds of damage has a row for each.
struct DamageCase
{
    const char* why;
    const char* file;
    const char* issue;
};

// Changing the wording of a message in the reader means changing it here as well. These cases also
// cover faults seen only when the database is built, such as a block that contains itself or a
// layer that has to be created.
const DamageCase kDamageCases[] = {
    {.why = "stray ENDSEC", .file = "recover01", .issue = "ENDSEC without SECTION"},
    {.why = "cut off", .file = "recover01", .issue = "the file ends without an EOF group"},
    {.why = "tables out of place", .file = "recover02", .issue = "outside a TABLE"},
    {.why = "endless nesting",
     .file = "recursive_block_pair",
     .issue = "block \"RecursiveBlock1\" contains itself"},
    {.why = "a layer the tables lack",
     .file = "assimp_wuson",
     .issue = "layer \"Meshes\" is not defined; created"},
    {.why = "an array without columns",
     .file = "insert_col_count_zero",
     .issue = "0 columns; 1 used"},
};

TEST(DxfDatabaseCorpus, DamagedFilesReportTheirDamage)
{
    const std::vector<fs::path> files = corpusFiles();
    if (files.empty())
        GTEST_SKIP() << "missing input: no corpus beside the source tree";
    for (const DamageCase& c : kDamageCases)
    {
        SCOPED_TRACE(c.why);
        const auto path =
            std::find_if(files.begin(), files.end(),
                         [&](const fs::path& p)
                         { return p.filename().string().find(c.file) != std::string::npos; });
        ASSERT_NE(path, files.end()) << c.file;
        const LoadedFile file = load(*path);
        // Only the expected message is asked for; further issues do not fail the case, and the
        // full report is printed if it is missing.
        EXPECT_TRUE(file.issues.contains(c.issue)) << file.issues.report();
    }
}

TEST(DxfDatabaseCorpus, NamesDecodeInTheirFilesEncoding)
{
    const std::vector<fs::path> files = corpusFiles();
    if (files.empty())
        GTEST_SKIP() << "missing input: no corpus beside the source tree";
    struct NameCase
    {
        const char* file;
        std::wstring layer;
    };
    // The names are written with escapes, so the expected characters do not depend on the encoding
    // of the source. The drawings hold them in different forms, among them UTF-8 and \U+ escapes,
    // and all must end up as the same wide text.
    const NameCase cases[] = {
        {"unicode_escape_layer_name", L"Tsch\u00FCss mit \u00FC"},
        {"chinese_layers", L"\u6D01\u5177"},
        {"greek_cp1252", L"\u039B\u0391\u0393\u0395\u03A1\u00C4\u00DC\u00D6"},
    };
    for (const NameCase& c : cases)
    {
        SCOPED_TRACE(c.file);
        const auto path =
            std::find_if(files.begin(), files.end(),
                         [&](const fs::path& p)
                         { return p.filename().string().find(c.file) != std::string::npos; });
        ASSERT_NE(path, files.end());
        const LoadedFile file = load(*path);
        const std::vector<std::wstring> layers = layerNames(*file.db);
        // The layer may stand anywhere in the table, and other layers are not looked at.
        EXPECT_NE(std::find(layers.begin(), layers.end(), c.layer), layers.end());
    }
    const auto dos932 =
        std::find_if(files.begin(), files.end(),
                     [](const fs::path& p)
                     { return p.filename().string().find("dos932") != std::string::npos; });
    ASSERT_NE(dos932, files.end());
    // The database must keep the code page name as the drawing spells it, in lower case, although
    // the lookup of its encoding works on an upper-case copy.
    EXPECT_EQ(std::wstring(load(*dos932).db->dwgCodePage()), L"dos932");
}

// Does for views what layerNames() does for layers: names in table order, an empty list if the
// table cannot be opened, and a close after every successful open.
std::vector<std::wstring> viewNames(AcDbDatabase& db)
{
    std::vector<std::wstring> names;
    AcDbViewTable* table = nullptr;
    if (db.getViewTable(table, AcDb::kForRead) != Acad::eOk)
        return names;
    for (AcDbObjectId id : table->recordIds())
        names.push_back(AcDbSymbolTableRecord::cast(db.residentObject(id))->name());
    table->close();
    return names;
}

TEST(DxfDatabaseCorpus, NamedViewsAreRead)
{
    const std::vector<fs::path> files = corpusFiles();
    if (files.empty())
        GTEST_SKIP() << "missing input: no corpus beside the source tree";
    // Each list is complete and in table order. The R12 form of the sample has its view name in
    // upper case, and the name is expected just as the file gives it.
    const std::pair<const char*, std::vector<std::wstring>> cases[] = {
        {"acadsharp_sample_r2018", {L"view_custom"}},   {"acadsharp_sample_r12", {L"VIEW_CUSTOM"}},
        {"libredwg_example_named_view", {L"TEST"}},     {"livesection", {L"view", L"view1"}},
        {"assimp_polyface_named_view", {L"Ansicht_0"}},
    };
    for (const auto& [name, views] : cases)
    {
        SCOPED_TRACE(name);
        const auto path =
            std::find_if(files.begin(), files.end(),
                         [&](const fs::path& p)
                         { return p.filename().string().find(name) != std::string::npos; });
        ASSERT_NE(path, files.end());
        // The loaded file is a temporary that lives until the end of this statement, so the
        // database is still there while viewNames() reads it. The names returned are copies and
        // outlast it.
        EXPECT_EQ(viewNames(*load(*path).db), views);
    }
}

TEST(DxfDatabaseCorpus, TheBinaryFileKeepsItsHyperlink)
{
    const std::vector<fs::path> files = corpusFiles();
    if (files.empty())
        GTEST_SKIP() << "missing input: no corpus beside the source tree";
    const auto path =
        std::find_if(files.begin(), files.end(),
                     [](const fs::path& p)
                     { return p.filename().string().find("binary") != std::string::npos; });
    ASSERT_NE(path, files.end());
    // Kept in a variable, since the entity pointers below belong to its database and would dangle
    // if it were freed sooner.
    LoadedFile file = load(*path);
    const std::vector<AcDbEntity*> entities = dxfEntitiesOf(*file.db, file.db->modelSpaceId());
    // Both size checks must stop the test on failure, because the first element is used right
    // after each.
    ASSERT_EQ(entities.size(), 1u);
    ASSERT_EQ(entities[0]->hyperlinks().size(), 1u);
    EXPECT_STREQ(entities[0]->hyperlinks()[0].name(), L"http://ezdxf.mozman.at");
}
} // namespace
