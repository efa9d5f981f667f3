/*
 * Drives CstImpStreamVrml with small meshes built in code and checks the VRML text it produces,
 * the errors it records and what is left on disk. The SceneWrite fixture holds one writer: a test
 * hands it meshes, has it write to memory, a file or standard output, and then looks for exact
 * lines, indentation included. Adopted meshes stay in a writer from one write to the next, so the
 * tests that write a table of scenes build a fresh writer per case. Preferences and material
 * numbers live outside the writer and must be set or reset before the write that depends on them.
 * Writes that need a file size limit or a redirected standard output run in a child process, which
 * leaves the test process as it was. Two smaller suites check the header date and the registration
 * of the writer's class.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <limits>
#include <sched.h>
#include <set>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "host/ed/acedUsrBrk.h"
#include "host/rx/AcRxClass.h"
#include "host/rx/AcRxDictionary.h"
#include "host/win/FileLimitTestSupport.h"
#include "model/CFlatContent.h"
#include "vrml/CstImpStreamVrml.h"
#include "vrml/ExportBreak.h"
#include "vrml/GzipTestSupport.h"
#include "vrml/SceneTime.h"
#include "vrml/WriterTestSupport.h"

using namespace writer_test;

namespace
{
// The variable exists so that the registration runs during static initialisation, before main
// starts the tests. GoogleTest owns the environment from then on and deletes it, so it must not be
// deleted here.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new PreferencesEnvironment);

// A COLORREF holds red in its low byte, then green, then blue, so these constants read back to
// front compared with the usual RRGGBB notation.
constexpr COLORREF kRedColor = 0x0000FF;
constexpr COLORREF kGreenColor = 0x00FF00;
constexpr COLORREF kBlueColor = 0xFF0000;

// A writer with the given meshes, written to memory; returns the text's lines. The text is also
// stored as `name` in the test's folder for the checker, which reads files.
class SceneWrite : public WriterTest
{
  protected:
    // Adds to the meshes the writer already has, so a second call in one test writes the earlier
    // meshes too. The result of the write goes into `written`, which a test should assert before
    // it trusts the returned lines.
    std::vector<std::string> writeScene(std::initializer_list<CMesh*> meshes,
                                        const std::string& name = "scene.wrl")
    {
        for (CMesh* mesh : meshes)
            writer.adoptMesh(mesh);
        writer.setOutput(CstImpStreamVrml::Output::kMemory);
        written = writer.write(path(name).wstring().c_str());
        // Back to file output, so that a later writer.write() in the same test creates a file, as
        // the test with two writes expects.
        writer.setOutput(CstImpStreamVrml::Output::kFile);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before expectValid reads it.
        std::ofstream(path(name), std::ios::binary) << writer.memoryOutput();
        return lines(writer.memoryOutput());
    }

    // What `local` writes to memory.
    static std::string writeToMemory(CstImpStreamVrml& local)
    {
        // The writer is left on memory output; a caller that wants a file from it afterwards has
        // to set the output again.
        local.setOutput(CstImpStreamVrml::Output::kMemory);
        EXPECT_TRUE(local.write(L"memory.wrl"));
        return local.memoryOutput();
    }

    // Writes 2000 one-triangle meshes over `target` in a child process whose files may not grow
    // beyond `limitBytes`; returns 0 when the write failed with ERROR_FILE_TOO_LARGE recorded,
    // 1 when it reported success, 2 when its error record is another.
    int writeBeyondFileLimit(const fs::path& target, rlim_t limitBytes)
    {
        // The meshes are adopted before the child process starts, so they stay in the fixture's
        // writer afterwards. Their number makes the output much larger than the limits the tests
        // pass.
        for (int i = 0; i < 2000; ++i)
            writer.adoptMesh(makeMesh(L"E", L"0", {triangle(i)}));
        return inChildWithFileLimit(limitBytes,
                                    [&]
                                    {
                                        // Success is ruled out before the error is looked at, so
                                        // that status 1 means a lost failure and status 2 a
                                        // failure recorded under the wrong code.
                                        if (writer.write(target.wstring().c_str()))
                                            return 1;
                                        if (!writer.hasError() ||
                                            writer.errorCode() !=
                                                static_cast<DWORD>(ERROR_FILE_TOO_LARGE))
                                            return 2;
                                        return 0;
                                    });
    }

    // GoogleTest builds a new fixture for each TEST_F, so meshes, errors and the output setting
    // never pass from one test to the next, but within one test they add up.
    CstImpStreamVrml writer;
    // Set by writeScene alone; a direct call of writer.write does not change it.
    bool written = false;
};

TEST_F(SceneWrite, NothingToWriteOrNowhereToWriteGivesFalseAndNoFile)
{
    // Must come before the first adoptMesh: the writer has no mesh here, and that is the reason
    // for the false.
    EXPECT_FALSE(writer.write(path("empty.wrl").wstring().c_str()));
    EXPECT_FALSE(fs::exists(path("empty.wrl"))) << "no meshes: no file";

    // With a mesh present, the failures below can only come from the target.
    writer.adoptMesh(makeMesh(L"E", L"0", {triangle(0)}));
    EXPECT_FALSE(writer.write(path("missing/scene.wrl").wstring().c_str()));
    EXPECT_FALSE(fs::exists(path("missing"))) << "a missing folder is not created";
    EXPECT_TRUE(writer.hasError());
    EXPECT_EQ(writer.errorCode(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    fs::create_directories(path("folder.wrl"));
    EXPECT_FALSE(writer.write(path("folder.wrl").wstring().c_str())) << "a folder of that name";
    EXPECT_TRUE(fs::is_directory(path("folder.wrl")));
    EXPECT_TRUE(fs::is_empty(folder() / "folder.wrl"));
    // The one entry counted is folder.wrl itself. The two failed writes before it must have left
    // nothing either, or the count would be higher.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()), 1)
        << "no temporary file left beside the target";
}

// Compared by character code, "Walls" (W is 0x57) would come before "doors" (d is 0x64); ignoring
// case turns this round. The shared node keeps the spelling of the first mesh that named the
// layer, here Walls.
TEST_F(SceneWrite, LayersSortWithoutRegardToCaseAndEntitiesOfOneLayerShareItsNode)
{
    const auto file = writeScene({makeMesh(L"W1", L"Walls", {triangle(0)}),
                                  makeMesh(L"D1", L"doors", {triangle(1)}),
                                  makeMesh(L"W2", L"WALLS", {triangle(2)})});
    ASSERT_TRUE(written);
    const int doors = findLine(file, "  DEF ACAD_doors Transform {");
    const int walls = findLine(file, "  DEF ACAD_Walls Transform {");
    ASSERT_GE(doors, 0);
    ASSERT_GT(walls, doors) << "d sorts before W when case is ignored";
    EXPECT_EQ(countLines(file, "  DEF ACAD_WALLS Transform {"), 0)
        << "WALLS joins the node of Walls";
    const int w1 = findLine(file, "    DEF W1 Transform {");
    const int w2 = findLine(file, "    DEF W2 Transform {");
    EXPECT_GT(w1, walls);
    // W1 and W2 were handed over with D1 between them, so gathering by layer has to move W2 up
    // without changing its place relative to W1.
    EXPECT_GT(w2, w1) << "entities of one layer keep their order";
    expectValid(path("scene.wrl"));
}

// The run-time's order of texts without regard to case: characters folded to lower case, so
// "_" (between the upper- and lower-case letters) sorts before every letter (regression: folded to
// upper case, WALLS came before WALL_EXT).
TEST_F(SceneWrite, LayersSortInTheCaseIgnoringCollationOrder)
{
    // Three of the names agree in "wall" and are decided by the fifth character: '[' is 0x5B, '_'
    // is 0x5F and 's' is 0x73. Folded to upper case, 'S' would be 0x53 and come before both
    // others.
    const auto file = writeScene(
        {makeMesh(L"E1", L"WALLS", {triangle(0)}), makeMesh(L"E2", L"WALL_EXT", {triangle(1)}),
         makeMesh(L"E3", L"alpha", {triangle(2)}), makeMesh(L"E4", L"Wall[2]", {triangle(3)})});
    ASSERT_TRUE(written);
    const int alpha = findLine(file, "  DEF ACAD_alpha Transform {");
    // The brackets are not kept in the DEF name but replaced by their decimal character codes: '['
    // gives 91 and ']' gives 93, so "[2]" becomes 91, 2, 93.
    const int bracket = findLine(file, "  DEF ACAD_Wall91293 Transform {");
    const int wallExt = findLine(file, "  DEF ACAD_WALL_EXT Transform {");
    const int walls = findLine(file, "  DEF ACAD_WALLS Transform {");
    ASSERT_GE(alpha, 0);
    EXPECT_GT(bracket, alpha);
    EXPECT_GT(wallExt, bracket) << "'[' before '_'";
    EXPECT_GT(walls, wallExt) << "'_' before 's'";
}

// A derived writer: its entity nodes are written one after the other, by the node functions it
// may replace, not in the pipeline.
class InOrderWriter : public CstImpStreamVrml
{
};

// Fills `writer` with meshes that take every path of the entity nodes: many batches, layers that
// change, shapes of several materials, wires and texts, hyperlinks, meshes without faces, entity
// names that hide a material's name.
void fillForPipeline(CstImpStreamVrml& writer)
{
    const COLORREF colors[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x808080, 0x000000};
    for (int i = 0; i < 3000; ++i)
    {
        // Seven meshes in a row share a layer, and after 13 layers the names start again: 0 to 6
        // are on L0, 7 to 13 on L1, and 91 to 97 on L0 once more. The writer therefore has to
        // gather each layer from runs that lie far apart.
        const std::wstring layer = L"L" + std::to_wstring((i / 7) % 13);
        // The indices 5, 102, 199 and 296 give Material2, Material3, Material4 and Material1. With
        // material reuse on, such an entity hides the appearance of the same name, and later
        // entities depend on that, which is hard to get right when nodes are not written strictly
        // in order.
        const std::wstring name =
            i % 97 == 5 ? L"Material" + std::to_wstring(i % 4 + 1) : L"E" + std::to_wstring(i);
        // Index 3 gives a mesh with nothing in it; index 214 has no faces but gets a wire below,
        // as 214 % 3 is 1. The two colours of the other meshes may agree or differ: both triangles
        // of mesh 0 are red, while mesh 1 has a green and a red one, so it needs two materials.
        CMesh* mesh =
            i % 211 == 3
                ? makeMesh(name.c_str(), layer.c_str(), {})
                : makeMesh(name.c_str(), layer.c_str(),
                           {triangle(i, colors[i % 5]), triangle(i + 0.5, colors[(i / 3) % 5])});
        if (i % 3 == 1)
        {
            // 2D content after the faces, and meshes of 2D content only.
            const AcGePoint3d ends[] = {{0, 0, 0}, {1, 1, 0}};
            mesh->addWire(ends, mesh->materialIndexOf(materialOfColor(colors[(i / 5) % 5])));
            // An index with i % 9 == 4 also has i % 3 == 1, so a third of the meshes with a wire
            // get a text as well: 4, 13, 22 and so on.
            if (i % 9 == 4)
            {
                CTextBlock text;
                text.height = 1.0;
                text.text = L"T" + std::to_wstring(i);
                text.materialIndex = mesh->materialIndexOf(materialOfColor(colors[i % 4]));
                mesh->addText(text);
            }
        }
        writer.adoptMesh(mesh);
        // The anchor is tied to its mesh by the pointer. The quotes in the description make the
        // escaping part of the comparison.
        if (i % 50 == 7)
            writer.setAnchor(mesh, {L"http://example.org/" + std::to_wstring(i), L"say \"hi\""});
    }
}

// Where two long texts part, for a failure message that stays short.
std::string firstDifference(const std::string& actual, const std::string& expected)
{
    // The form with four iterators stops at the end of the shorter text, so texts of different
    // length are compared without reading past either.
    const auto parted =
        std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    const auto at = static_cast<std::size_t>(parted.first - actual.begin());
    // The test against 80 keeps the unsigned subtraction from wrapping round. A difference at byte
    // 1000 shows bytes 920 to 1079, one at byte 50 starts at 0. Since `from` is never beyond the
    // common part, substr cannot throw for either text.
    const std::size_t from = at < 80 ? 0 : at - 80;
    return "texts part at byte " + std::to_string(at) + "\n  actual:   ..." +
           actual.substr(from, 160) + "\n  expected: ..." + expected.substr(from, 160);
}

// The pipeline writes exactly what the node functions write one after the other, on one
// processor and on all of them.
TEST_F(SceneWrite, ThePipelineWritesWhatTheNodesWriteInOrder)
{
    // With reuse on, an appearance is defined once and used by name later, so the text of one
    // entity depends on those before it; with reuse off it does not. Both have to survive the
    // pipeline.
    for (const bool reuse : {false, true})
    {
        SCOPED_TRACE(reuse);
        preferences().setReuseMaterial(reuse);
        // A second precision costs nothing extra here and checks that the pipeline formats numbers
        // by the same setting as the node functions.
        preferences().setDecimalPlaces(reuse ? 2 : 4);
        // Material numbers continue from one writer to the next, so the manager is made anew
        // before each of the two writers. Without that the second one would start from the first
        // one's numbers, and the texts could differ for that reason alone.
        destroyMaterialManager();
        createMaterialManager();
        InOrderWriter inOrder;
        fillForPipeline(inOrder);
        const std::string expected = writeToMemory(inOrder);
        // These three checks guard the test itself: if the scene lost its materials, wires or
        // texts, the comparison would still pass but prove much less.
        ASSERT_NE(expected.find("appearance"), std::string::npos);
        ASSERT_NE(expected.find("IndexedLineSet"), std::string::npos);
        ASSERT_NE(expected.find("Text {"), std::string::npos);

        destroyMaterialManager();
        createMaterialManager();
        CstImpStreamVrml piped;
        fillForPipeline(piped);
        const std::string onAll = writeToMemory(piped);
        // These are references into the writers, not copies, so the counts are compared before
        // `piped` writes a second time below.
        const auto& counted = piped.writtenCounts();
        const auto& expectedCounts = inOrder.writtenCounts();
        EXPECT_EQ(counted.entityNodes, expectedCounts.entityNodes);
        EXPECT_EQ(counted.shapes, expectedCounts.shapes);
        EXPECT_EQ(counted.faces, expectedCounts.faces);
        EXPECT_EQ(counted.points, expectedCounts.points);
        // The texts are compared inside EXPECT_TRUE because EXPECT_EQ would print both of them in
        // full. The right-hand side of << is evaluated on failure only, so firstDifference costs
        // nothing when they agree.
        EXPECT_TRUE(onAll == expected) << "all processors: " << firstDifference(onAll, expected);

        // The present mask is kept so that it can be put back at the end of the round.
        cpu_set_t all;
        ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
        cpu_set_t one;
        CPU_ZERO(&one);
        // Takes the first processor the process may really use. Processor 0 need not be among
        // them, for instance in a container, and a mask without a permitted processor is refused.
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &all))
            {
                CPU_SET(cpu, &one);
                break;
            }
        ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
        // Threads started from here on inherit the mask of one processor. The material manager is
        // not reset: the same writer writes the same materials again, and they must keep their
        // numbers.
        const std::string onOne = writeToMemory(piped);
        // This has to stay an EXPECT: a failing ASSERT would leave the test before the full mask
        // is restored, and the tests that follow would run on one processor.
        EXPECT_TRUE(onOne == expected) << "one processor: " << firstDifference(onOne, expected);
        ::sched_setaffinity(0, sizeof all, &all);
    }
}

// Four names go in, and the three DEF lines they must lead to come out. The lines carry their
// indentation, which is two blanks more per level: none for the root, two for the layer, four for
// the entity.
struct NodeNameCase
{
    const char* why;
    std::wstring modelName;
    std::wstring layerPrefix;
    std::wstring layer;
    std::wstring entity;
    std::string rootLine;
    std::string layerLine;
    std::string entityLine;
};

TEST_F(SceneWrite, EveryDefLineCarriesAValidName)
{
    // In the cleaned case "3D model" becomes A3D_model: a letter goes in front of the leading
    // digit and the blank turns into an underscore. The layer line joins prefix and layer with an
    // underscore, which stays when the prefix is empty, so prefix "" and layer "x" give _x. The
    // entity line gets no prefix.
    const NodeNameCase cases[] = {
        {.why = "names as they are",
         .modelName = L"House",
         .layerPrefix = L"ACAD",
         .layer = L"Walls",
         .entity = L"ACAD_1F",
         .rootLine = "DEF House Transform {",
         .layerLine = "  DEF ACAD_Walls Transform {",
         .entityLine = "    DEF ACAD_1F Transform {"},
        {.why = "cleaned: blanks, points, leading digits",
         .modelName = L"3D model",
         .layerPrefix = L"ACAD",
         .layer = L"A.1",
         .entity = L"door 1",
         .rootLine = "DEF A3D_model Transform {",
         .layerLine = "  DEF ACAD_A_1 Transform {",
         .entityLine = "    DEF door_1 Transform {"},
        {.why = "a prefix with a point would end the DEF name early: the joined name is cleaned",
         .modelName = L"M",
         .layerPrefix = L"L.1",
         .layer = L"A.1",
         .entity = L"E",
         .rootLine = "DEF M Transform {",
         .layerLine = "  DEF L_1_A_1 Transform {",
         .entityLine = "    DEF E Transform {"},
        {.why = "an empty prefix still gives a name",
         .modelName = L"M",
         .layerPrefix = L"",
         .layer = L"x",
         .entity = L"E",
         .rootLine = "DEF M Transform {",
         .layerLine = "  DEF _x Transform {",
         .entityLine = "    DEF E Transform {"},
        {.why = "empty names are replaced by what they stand for",
         .modelName = L"",
         .layerPrefix = L"ACAD",
         .layer = L"",
         .entity = L"",
         .rootLine = "DEF Model Transform {",
         .layerLine = "  DEF ACAD_Layer Transform {",
         .entityLine = "    DEF Entity Transform {"},
    };
    int round = 0;
    for (const NodeNameCase& c : cases)
    {
        // A writer of its own keeps the meshes of earlier cases out of this file.
        CstImpStreamVrml local;
        // The prefix comes from the shared preferences, not from the writer, so each round sets
        // it, even where it is the same as before. The writer already exists at this point, so it
        // must not have fixed the prefix when it was built.
        preferences().setLayerPrefix(c.layerPrefix.c_str());
        local.setModelName(c.modelName.c_str());
        local.adoptMesh(makeMesh(c.entity.c_str(), c.layer.c_str(), {triangle(0)}));
        const fs::path file = path("names" + std::to_string(++round) + ".wrl");
        ASSERT_TRUE(local.write(file.wstring().c_str())) << c.why;
        const auto text = lines(readFile(file));
        EXPECT_GE(findLine(text, c.rootLine), 0) << c.why;
        EXPECT_GE(findLine(text, c.layerLine), 0) << c.why;
        EXPECT_GE(findLine(text, c.entityLine), 0) << c.why;
        // With an empty name the blanks on both sides of it would meet, which gives this line.
        EXPECT_EQ(countLines(text, "DEF  Transform {"), 0) << c.why;
        expectValid(file, c.why);
    }
}

// Regression: a 70,000-character layer name was written as a 70,005-character DEF name, which
// Coin's parser crashes on. Every name is bounded; nodes of the same name still share.
TEST_F(SceneWrite, LongNamesAreBoundedAndStayApart)
{
    // The names differ only after 70,000 equal characters, so simply cutting them off would make
    // them the same. To keep them apart, the shortened name has to depend on the end of the long
    // one as well.
    const std::wstring front(70000, L'w');
    writer.setModelName((front + L"model").c_str());
    const std::wstring a = front + L"A", b = front + L"B";
    const auto text = writeScene({makeMesh((front + L"1").c_str(), a.c_str(), {triangle(0)}),
                                  makeMesh((front + L"2").c_str(), a.c_str(), {triangle(1)}),
                                  makeMesh((front + L"3").c_str(), b.c_str(), {triangle(2)})});
    ASSERT_TRUE(written);
    std::set<std::string> names;
    int defLines = 0;
    for (const std::string& line : text)
        if (const std::size_t at = line.find("DEF "); at != std::string::npos)
        {
            // The name starts after the four characters of "DEF " and ends before the next blank.
            // In "  DEF ACAD_x Transform {" `at` is 2 and the blank is at 12, so the length is 12
            // - 2 - 4 = 6.
            const std::string name = line.substr(at + 4, line.find(' ', at + 4) - at - 4);
            EXPECT_LE(name.size(), 255u);
            names.insert(name);
            ++defLines;
        }
    // The search takes in any line that contains DEF, so this sum holds only while material reuse
    // is off; otherwise defined appearances would be counted too.
    EXPECT_EQ(defLines, 1 + 2 + 3) << "root, two layers (the first one shared), three entities";
    EXPECT_EQ(names.size(), 6u) << "every long name stays apart from the others";
    expectValid(path("scene.wrl"), "long names");
}

// `expected` holds just the first lines below the layer's "children [" line. They end at the point
// where the indentation of the entity can be seen, which tells whether a wrapper is around it.
struct AnchorCase
{
    const char* why;
    bool include;
    std::wstring url;
    std::wstring description;
    std::vector<std::string> expected; // the lines from the layer's children on
};

TEST_F(SceneWrite, AnchorsWrapTheEntityWithTheirTextsEscaped)
{
    const AnchorCase cases[] = {
        {.why = "quotes and backslashes are escaped",
         .include = true,
         .url = L"http://a.example/?q=\"x\"",
         .description = L"say \"hi\" \\ bye",
         .expected = {"    Anchor {", "     url \"http://a.example/?q=\\\"x\\\"\"",
                      "     description \"say \\\"hi\\\" \\\\ bye\"", "     children [",
                      "      DEF E Transform {"}},
        {.why = "an empty url writes no url line",
         .include = true,
         .url = L"",
         .description = L"only text",
         .expected = {"    Anchor {", "     description \"only text\"", "     children [",
                      "      DEF E Transform {"}},
        {.why = "an empty description writes no description line",
         .include = true,
         .url = L"a.html",
         .description = L"",
         .expected = {"    Anchor {", "     url \"a.html\"", "     children [",
                      "      DEF E Transform {"}},
        {.why = "hyperlinks off: no wrapper, the entity two levels lower",
         .include = false,
         .url = L"a.html",
         .description = L"d",
         .expected = {"    DEF E Transform {", "     children [", "      Shape {"}},
    };
    int round = 0;
    for (const AnchorCase& c : cases)
    {
        CstImpStreamVrml local;
        preferences().setIncludeHyperlinkInfo(c.include);
        CMesh* mesh = makeMesh(L"E", L"0", {triangle(0)});
        local.adoptMesh(mesh);
        local.setAnchor(mesh, {c.url, c.description});
        const fs::path file = path("anchor" + std::to_string(++round) + ".wrl");
        ASSERT_TRUE(local.write(file.wstring().c_str())) << c.why;
        const auto text = lines(readFile(file));
        // The scene has one layer, and the three blanks of this line belong to its children list;
        // the list of the root has one blank, so the two cannot be confused.
        const int start = findLine(text, "   children [");
        ASSERT_GE(start, 0) << c.why;
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(text.at(static_cast<std::size_t>(start) + 1 + i), c.expected[i])
                << c.why << ", line " << i;
        expectValid(file, c.why);
    }
}

TEST_F(SceneWrite, EachShapeListsOnlyItsOwnPointsNumberedFromZero)
{
    // Material A (red) uses ten vertices; material B (green) uses vertices 5, 9 and 2 of the mesh,
    // first met in that order, and shares them with A.
    CMesh* mesh = new CMesh;
    mesh->setName(L"E");
    mesh->setLayer(L"0");
    AcArray<AcGePoint3d> corners;
    // Vertex i lies at (i, 2i, 0), so a coordinate line tells which vertex it came from: 5 gives
    // "5 10 0".
    for (int i = 0; i < 10; ++i)
        corners.append(AcGePoint3d(i, i * 2, 0));
    mesh->addPolygon(corners, materialOfColor(0x0000FF));
    AcArray<AcGePoint3d> shared;
    shared.append(corners[5]);
    shared.append(corners[9]);
    shared.append(corners[2]);
    mesh->addPolygon(shared, materialOfColor(0x00FF00));

    const auto file = writeScene({mesh});
    ASSERT_TRUE(written);
    EXPECT_EQ(countLines(file, "      Shape {"), 2);
    // The inner call finds the first shape and the outer one goes on from there to the second,
    // which is the green one.
    const int second = findLine(file, "      Shape {", findLine(file, "      Shape {"));
    const int points = findLine(file, "         point [", second);
    ASSERT_GT(points, second);
    EXPECT_EQ(file.at(static_cast<std::size_t>(points) + 1), "          5.0000 10.0000 0.0000");
    EXPECT_EQ(file.at(static_cast<std::size_t>(points) + 2), "          9.0000 18.0000 0.0000");
    EXPECT_EQ(file.at(static_cast<std::size_t>(points) + 3), "          2.0000 4.0000 0.0000");
    // The closing bracket straight after three points shows that the other seven vertices of the
    // mesh are not listed here.
    EXPECT_EQ(file.at(static_cast<std::size_t>(points) + 4), "         ]");
    const int indices = findLine(file, "        coordIndex [", second);
    // The indices count within the shape's own list: mesh vertices 5, 9 and 2 become 0, 1 and 2 in
    // the order they were met. The -1 ends the face.
    EXPECT_EQ(file.at(static_cast<std::size_t>(indices) + 1), "         0 1 2 -1");
    EXPECT_EQ(file.at(static_cast<std::size_t>(indices) + 2), "        ]");
}

// `point` is what the mesh's first corner (1, 2, 3) must look like in the file. Flipped, y and z
// change places and the new z is negated, which gives 1, 3, -2.
struct GeometrySettingCase
{
    const char* why;
    bool flipYZ;
    double creaseAngle;
    std::string point;
    std::string creaseLine; // empty: none expected
};

TEST_F(SceneWrite, FlipAndCreaseAngleFollowTheSettings)
{
    const GeometrySettingCase cases[] = {
        {.why = "plain",
         .flipYZ = false,
         .creaseAngle = 0.5,
         .point = "1.0000 2.0000 3.0000",
         .creaseLine = "        creaseAngle 0.5000"},
        {.why = "flipYZ writes x, z, -y",
         .flipYZ = true,
         .creaseAngle = 0.5,
         .point = "1.0000 3.0000 -2.0000",
         .creaseLine = "        creaseAngle 0.5000"},
        {.why = "a zero angle writes no line",
         .flipYZ = false,
         .creaseAngle = 0.0,
         .point = "1.0000 2.0000 3.0000",
         .creaseLine = ""},
        {.why = "a negative angle is no valid field value: no line",
         .flipYZ = false,
         .creaseAngle = -1.0,
         .point = "1.0000 2.0000 3.0000",
         .creaseLine = ""},
    };
    for (const GeometrySettingCase& c : cases)
    {
        CstImpStreamVrml local;
        preferences().setFlipYZ(c.flipYZ);
        preferences().setCreaseAngle(c.creaseAngle);
        // The last coordinate is 10 and not 9 because (1,2,3), (4,5,6) and (7,8,9) lie on one line
        // and would not form a triangle.
        local.adoptMesh(makeMesh(L"E", L"0", {{{{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}}}));
        const std::string text = writeToMemory(local);
        const auto all = lines(text);
        EXPECT_GE(findLine(all, "          " + c.point), 0) << c.why;
        // The whole text is searched for the word, not for one exact line, so a crease angle
        // written with another value or indentation is noticed where none is expected.
        EXPECT_EQ(text.find("creaseAngle") != std::string::npos, !c.creaseLine.empty()) << c.why;
        if (!c.creaseLine.empty())
        {
            EXPECT_GE(findLine(all, c.creaseLine), 0) << c.why;
        }
    }
}

// A scene whose meshes have no content still counts as something to write: the result is true and
// the file holds a bare root, unlike a writer with no mesh at all, which gives false.
TEST_F(SceneWrite, MeshesWithoutFacesLeaveAnEmptyBalancedRoot)
{
    const auto file = writeScene({makeMesh(L"A", L"L1", {}), makeMesh(L"B", L"L2", {})});
    ASSERT_TRUE(written);
    ASSERT_GE(file.size(), 3u);
    // The root is checked from the end of the file, so the lines of the header do not matter.
    EXPECT_EQ(file[file.size() - 3], " children [");
    EXPECT_EQ(file[file.size() - 2], " ]");
    EXPECT_EQ(file[file.size() - 1], "}");
    EXPECT_EQ(findLine(file, "  DEF ACAD_L1 Transform {"), -1) << "no layer node without faces";
}

TEST_F(SceneWrite, TwoWritesGiveTwoCompleteFilesEachDefiningItsMaterials)
{
    preferences().setReuseMaterial(true);
    const auto first = writeScene(
        {makeMesh(L"A", L"0", {triangle(0)}), makeMesh(L"B", L"0", {triangle(1)})}, "one.wrl");
    ASSERT_TRUE(written);
    EXPECT_EQ(writer.depth(), 0);
    // Writes the same two meshes again, this time to a file. The materials must be defined anew in
    // it: a USE left over from the first write would refer to a name this file never defines.
    ASSERT_TRUE(writer.write(path("two.wrl").wstring().c_str()));
    EXPECT_EQ(readFile(path("two.wrl")), readFile(path("one.wrl")))
        << "the same file again, date aside";
    // Both triangles have the default colour, so the first entity defines the appearance and the
    // second one uses it.
    EXPECT_EQ(countLines(first, "       appearance DEF Material1 Appearance {"), 1);
    EXPECT_EQ(countLines(first, "       appearance USE Material1"), 1);
    EXPECT_EQ(writer.depth(), 0);
}

// In VRML a USE refers to the latest DEF of its name. Once an entity's Transform is called
// Material1, a plain USE Material1 would put that Transform where an appearance belongs.
TEST_F(SceneWrite, AnEntityNamedLikeAMaterialDoesNotCaptureItsUse)
{
    preferences().setReuseMaterial(true);
    const auto file = writeScene({makeMesh(L"A", L"0", {triangle(0)}),
                                  makeMesh(L"Material1", L"0", {triangle(1)}),
                                  makeMesh(L"C", L"0", {triangle(2)})});
    ASSERT_TRUE(written);
    // The first definition is in entity A, the second inside the entity called Material1, whose
    // Transform has just taken the name. Entity C comes after that second definition and can use
    // it.
    EXPECT_EQ(countLines(file, "       appearance DEF Material1 Appearance {"), 2)
        << "after the Transform of that name, the appearance is defined again";
    EXPECT_EQ(countLines(file, "       appearance USE Material1"), 1)
        << "and used by the next entity";
    expectValid(path("scene.wrl"));
}

// The three values counted are the NaN, 1e300, which is beyond the float range of about 3.4e38,
// and the infinite shininess. The transparency of 7 and the ambient intensity of -2 are finite, so
// they are clamped to 1 and 0 but not counted.
TEST_F(SceneWrite, ValuesAFileCannotHoldAreWrittenAsZeroCountedAndNoted)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    CMesh* mesh = makeMesh(L"E", L"0", {{{{nan, 0, 0}, {1, 1e300, 0}, {0, 1, 0}}}});
    MaterialData odd = materialOfColor(0x00FF00);
    odd.setShininess(std::numeric_limits<double>::infinity());
    odd.setTransparency(7.0);
    odd.setAmbientIntensity(-2.0);
    AcArray<AcGePoint3d> corners;
    corners.append({0, 0, 0});
    corners.append({1, 0, 0});
    corners.append({0, 0, 1});
    mesh->addPolygon(corners, odd);

    const auto file = writeScene({mesh});
    ASSERT_TRUE(written) << "the file is valid; the substitution is reported, not failed";
    EXPECT_EQ(writer.unwritableValueCount(), 3u);
    EXPECT_GE(findLine(file, "          0.0000 0.0000 0.0000"), 0);
    EXPECT_GE(findLine(file, "          1.0000 0.0000 0.0000"), 0);
    EXPECT_GE(findLine(file, "         shininess 0.0000"), 0);
    EXPECT_GE(findLine(file, "         transparency 1.0000"), 0) << "clamped into 0..1";
    EXPECT_GE(findLine(file, "         ambientIntensity 0.0000"), 0) << "clamped into 0..1";
    // The note is the last line, after the closing brace of the root. It starts with #, which
    // makes it a VRML comment, so the file still parses.
    EXPECT_EQ(file.back(),
              "# 3 values that were not finite numbers within the float range were written as 0");
    expectValid(path("scene.wrl"));
}

TEST_F(SceneWrite, TextLongerThanTheBufferArrivesWhole)
{
    CMesh* mesh = new CMesh;
    mesh->setName(L"Big");
    mesh->setLayer(L"0");
    AcArray<AcGePoint3d> corners;
    for (int i = 0; i < 5000; ++i)
    {
        // The array is used again for each triangle; without emptying it, each polygon would also
        // contain the corners of those before it.
        corners.removeAll();
        corners.append({double(i), 0, 0});
        corners.append({double(i), 1, 0});
        corners.append({double(i), 0, 1});
        mesh->addPolygon(corners, materialOfColor(0x0000FF));
    }
    const auto file = writeScene({mesh});
    ASSERT_TRUE(written);
    // Makes sure the scene is really large, since the checks below say little about a text that
    // fits into memory in one piece.
    EXPECT_GT(fs::file_size(path("scene.wrl")), 200'000u);
    EXPECT_EQ(file.back(), "}");
    const int indices = findLine(file, "        coordIndex [");
    ASSERT_GT(indices, 0);
    // No two triangles share a corner, because each has its own x, so triangle k has the indices
    // 3k, 3k+1 and 3k+2. The 5000th line belongs to k = 4999 and starts with 14997; a block lost
    // or written twice would shift it.
    EXPECT_EQ(file.at(static_cast<std::size_t>(indices) + 5000), "         14997 14998 14999 -1");
}

struct DiffuseCase
{
    const char* why;
    COLORREF color;
    std::string line;
};

TEST_F(SceneWrite, DiffuseColoursAreFractionsOfTheirBytesAndBlackShowsWhite)
{
    // For 0x336699 red is 0x99 = 153, green 0x66 = 102 and blue 0x33 = 51; divided by 255 they
    // give 0.6, 0.4 and 0.2. In 0xFF0000FF the low byte alone gives a full red, and the 0xFF at
    // the top must not show up anywhere.
    const DiffuseCase cases[] = {
        {.why = "red is the low byte",
         .color = 0x336699,
         .line = "         diffuseColor 0.6000 0.4000 0.2000"},
        {.why = "black would be a silhouette",
         .color = 0x000000,
         .line = "         diffuseColor 1.0000 1.0000 1.0000"},
        {.why = "the top byte is ignored",
         .color = 0xFF0000FF,
         .line = "         diffuseColor 1.0000 0.0000 0.0000"},
    };
    for (const DiffuseCase& c : cases)
    {
        CstImpStreamVrml local;
        local.adoptMesh(makeMesh(L"E", L"0", {triangle(0, c.color)}));
        EXPECT_GE(findLine(lines(writeToMemory(local)), c.line), 0) << c.why;
    }
}

// Numbers belong to the material manager, not to a writer. The first export gives red 1 and green
// 2; the second writer, a different object, meets green again under 2 and gives the new blue 3.
TEST_F(SceneWrite, MaterialNumbersKeepCountingAcrossExports)
{
    preferences().setReuseMaterial(true);
    writeScene({makeMesh(L"A", L"0", {triangle(0, kRedColor)}),
                makeMesh(L"B", L"0", {triangle(1, kGreenColor)})},
               "first.wrl");
    ASSERT_TRUE(written);
    CstImpStreamVrml second;
    second.adoptMesh(makeMesh(L"C", L"0", {triangle(2, kGreenColor), triangle(3, kBlueColor)}));
    const std::string text = writeToMemory(second);
    EXPECT_EQ(text.find("Material1"), std::string::npos)
        << "the first export's red is not in the second file";
    EXPECT_NE(text.find("appearance DEF Material2 Appearance {"), std::string::npos)
        << "green keeps its number";
    EXPECT_NE(text.find("appearance DEF Material3 Appearance {"), std::string::npos)
        << "blue gets the next one";
}

TEST_F(SceneWrite, AFaceWhoseMaterialTheTableLacksGetsAShapeWithoutAppearance)
{
    CMesh* mesh = makeMesh(L"E", L"0", {triangle(0)});
    // The face and the mesh's list of materials are changed together, so the two agree with each
    // other and only the lookup of 99 in the table fails.
    mesh->polygons[0]->materialIndex = 99; // a mesh filled by hand
    mesh->materials[0] = 99;
    const auto file = writeScene({mesh});
    ASSERT_TRUE(written);
    EXPECT_EQ(countLines(file, "      Shape {"), 1);
    EXPECT_EQ(findLine(file, "         material Material {"), -1);
    // The geometry has to be there even though the appearance is left out: an unknown material
    // must not cost the face.
    EXPECT_GE(findLine(file, "       geometry IndexedFaceSet {"), 0);
    expectValid(path("scene.wrl"));
}

struct ClockCase
{
    const char* why;
    const char* epoch; // null: unset
    const char* zone;
    std::wstring date; // empty: now
};

// SOURCE_DATE_EPOCH fixes the moment and TZ the zone it is shown in. POSIX counts zone offsets
// westwards, so "CET-1" is one hour ahead of UTC and turns 22:13:20 into 23:13:20.
TEST(SceneClock, TheHeaderDateComesFromTheFixedEpochInTheLocalZone)
{
    const ClockCase cases[] = {
        {.why = "the epoch in UTC",
         .epoch = "1700000000",
         .zone = "UTC",
         .date = L"14/11/2023 22:13:20"},
        {.why = "the same instant an hour east",
         .epoch = "1700000000",
         .zone = "CET-1",
         .date = L"14/11/2023 23:13:20"},
        {.why = "zero is an epoch too",
         .epoch = "0",
         .zone = "UTC",
         .date = L"01/01/1970 00:00:00"},
        {.why = "a text that is no number means now", .epoch = "soon", .zone = "UTC", .date = L""},
        {.why = "a negative number means now", .epoch = "-5", .zone = "UTC", .date = L""},
        {.why = "unset means now", .epoch = nullptr, .zone = "UTC", .date = L""},
    };
    for (const ClockCase& c : cases)
    {
        if (c.epoch != nullptr)
            ::setenv("SOURCE_DATE_EPOCH", c.epoch, 1);
        else
            ::unsetenv("SOURCE_DATE_EPOCH");
        ::setenv("TZ", c.zone, 1);
        ::tzset();
        // Taken before the call, so that "now" can be checked as a range: the moment must lie
        // between this reading and one taken afterwards, even if the second changes in between.
        const std::time_t before = std::time(nullptr);
        const std::time_t moment = sceneTime();
        if (c.date.empty())
        {
            EXPECT_GE(moment, before) << c.why;
            EXPECT_LE(moment, std::time(nullptr)) << c.why;
        }
        else
            EXPECT_EQ(sceneDateText(moment), c.date) << c.why;
    }
    ::setenv("TZ", "UTC", 1);
    ::tzset();
}

// The write runs in a child process, but both processes see the same folder, so the parent can
// check what the failed write left there.
TEST_F(SceneWrite, AFailedWriteReportsAndLeavesTheFormerFileAsItWas)
{
    const fs::path target = path("scene.wrl");
    std::ofstream(target) << "former content\n";
    const int status = writeBeyondFileLimit(target, 20'000);
    EXPECT_EQ(status, 0) << "1: reported success, 2: wrong error record";
    EXPECT_EQ(readFile(target), "former content\n");
    // The one entry is the former file; a work file left behind would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()), 1)
        << "the partial file is removed";
}

// The target is examined before anything is written: a link is written through (it stays a link
// and what it points at gets the file), a path through a file and a file that may not be
// written are refused with the system's codes and leave nothing behind.
TEST_F(SceneWrite, ALinkIsWrittenThroughAndATargetThatCannotBeWrittenIsRefused)
{
    writer.adoptMesh(makeMesh(L"E", L"0", {triangle(0)}));
    fs::create_directories(path("real"));
    std::ofstream(path("real/scene.wrl")) << "former content\n";
    fs::create_symlink(path("real/scene.wrl"), path("link.wrl"));
    ASSERT_TRUE(writer.write(path("link.wrl").wstring().c_str()));
    EXPECT_TRUE(fs::is_symlink(path("link.wrl"))) << "the link stays";
    // rfind with position 0 looks at the start of the text only, so this asks whether the file
    // begins with the VRML header.
    EXPECT_EQ(readFile(path("real/scene.wrl")).rfind("#VRML V2.0 utf8", 0), 0u);
    EXPECT_EQ(std::distance(fs::directory_iterator(path("real")), fs::directory_iterator()), 1)
        << "no work file left beside the file the link points at";

    std::ofstream(path("plain")) << "x";
    // "plain" is a file, so nothing can lie below it. The code differs from the
    // ERROR_FILE_NOT_FOUND that a missing folder gives.
    EXPECT_FALSE(writer.write(path("plain/scene.wrl").wstring().c_str()));
    EXPECT_EQ(writer.errorCode(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND))
        << "a path through a file";

    if (::geteuid() != 0) // the superuser may write any file
    {
        std::ofstream(path("locked.wrl")) << "former content\n";
        // Renaming a finished file over this one would need write access to the folder, not to the
        // file. The refusal therefore has to come from a look at the target's own permissions.
        fs::permissions(path("locked.wrl"), fs::perms::owner_read);
        EXPECT_FALSE(writer.write(path("locked.wrl").wstring().c_str()));
        EXPECT_EQ(writer.errorCode(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        EXPECT_EQ(readFile(path("locked.wrl")), "former content\n");
    }
    // Three entries are there in any case: real, link.wrl and plain. locked.wrl is the fourth and
    // is made only when the test does not run as the superuser.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()),
              ::geteuid() != 0 ? 4 : 3)
        << "no work file left beside the targets";
}

TEST_F(SceneWrite, ADeviceOrPipeTargetIsRefusedNotReplacedByAFile)
{
    // Renaming the finished file into place would turn the device node into a plain file.
    writer.adoptMesh(makeMesh(L"E", L"0", {triangle(0)}));
    // Nobody reads this pipe, and opening a pipe for writing normally waits for a reader. The
    // target has to be recognised before it is opened, or the test would hang.
    ASSERT_EQ(::mkfifo(path("pipe.wrl").c_str(), 0600), 0);
    EXPECT_FALSE(writer.write(path("pipe.wrl").wstring().c_str()));
    EXPECT_EQ(writer.errorCode(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(fs::is_fifo(path("pipe.wrl")));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()), 1)
        << "no work file left beside the target";
}

TEST_F(SceneWrite, CompressedOutputIsTheGzipOfThePlainText)
{
    writer.adoptMesh(makeMesh(L"E", L"0", {triangle(0)}));
    ASSERT_TRUE(writer.write(path("plain.wrl").wstring().c_str()));
    // Changed between two writes of the same writer, so the setting must be read at each write and
    // not be kept from the first.
    preferences().setCompression(LumoraPreferences::kGzipCompression);
    ASSERT_TRUE(writer.write(path("packed.wrl").wstring().c_str())) << writer.errorCode();
    const std::string bytes = readFile(path("packed.wrl"));
    ASSERT_GE(bytes.size(), 2u);
    // A gzip stream starts with the bytes 1F 8B. The cast is needed where char is signed, as 0x8B
    // would otherwise compare as a negative number.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x1F);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0x8B);
    EXPECT_EQ(gunzip(bytes), readFile(path("plain.wrl")));
}

// The same scene through each output, plain and compressed: the bytes differ only by where they
// go. Standard output is written in a child process whose descriptor 1 is a file.
TEST_F(SceneWrite, EveryOutputGetsTheSameBytes)
{
    for (LumoraPreferences::CompressionType compression :
         {LumoraPreferences::kNoCompression, LumoraPreferences::kGzipCompression})
    {
        SCOPED_TRACE(compression);
        preferences().setCompression(compression);
        // A new writer in each round starts with file output again; the one before was left on
        // memory output.
        CstImpStreamVrml local;
        local.adoptMesh(makeMesh(L"A", L"L1", {triangle(0, kRedColor), triangle(1, kGreenColor)}));
        local.adoptMesh(makeMesh(L"B", L"L2", {triangle(2)}));
        ASSERT_TRUE(local.write(path("file.wrl").wstring().c_str())) << local.errorCode();
        const std::string fileBytes = readFile(path("file.wrl"));
        EXPECT_EQ(writeToMemory(local), fileBytes);

        // Text still waiting in stdout's buffer would be copied into the child and could reach the
        // redirected file together with the scene.
        std::fflush(stdout);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            // The child reports through its exit status alone, and leaves with _exit, so that it
            // neither runs the remaining tests nor the clean-up that belongs to the parent.
            const int descriptor =
                ::open(path("stdout.wrl").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(descriptor, STDOUT_FILENO);
            local.setOutput(CstImpStreamVrml::Output::kStandardOutput);
            ::_exit(local.write(L"-") && local.errorCode() == 0 ? 0 : 1);
        }
        int status = 0;
        // The wait also makes sure that the child has finished writing before its file is read
        // below.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(readFile(path("stdout.wrl")), fileBytes);
        EXPECT_FALSE(fs::exists(path("-"))) << "the name of standard output is no file";
    }
}

// A pipe that nobody reads any more is a failed write, not a success.
TEST_F(SceneWrite, StandardOutputThatCannotBeWrittenIsAFailedWrite)
{
    for (int i = 0; i < 2000; ++i)
        writer.adoptMesh(makeMesh(L"E", L"0", {triangle(i)}));
    std::fflush(stdout);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The pipe is made after the fork, so the child holds both ends, and closing the reading
        // end leaves no reader at all. SIGPIPE is ignored because it would kill the child on the
        // first write; ignored, the write returns an error that the writer has to report. Status 3
        // stands for a pipe that could not be made.
        int ends[2];
        if (::pipe(ends) != 0)
            ::_exit(3);
        ::close(ends[0]);
        ::signal(SIGPIPE, SIG_IGN);
        ::dup2(ends[1], STDOUT_FILENO);
        writer.setOutput(CstImpStreamVrml::Output::kStandardOutput);
        ::_exit(!writer.write(L"-") && writer.hasError() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(SceneWrite, AFailedCompressedWriteReportsAndLeavesTheFormerFileAsItWas)
{
    const fs::path target = path("packed.wrl");
    std::ofstream(target) << "former content\n";
    preferences().setCompression(LumoraPreferences::kGzipCompression);
    // The limit is far lower than for plain output, because gzip shrinks 2000 such similar meshes
    // a great deal and a compressed file could stay below the larger one.
    const int status = writeBeyondFileLimit(target, 1'000);
    EXPECT_EQ(status, 0) << "1: reported success, 2: wrong error record";
    EXPECT_EQ(readFile(target), "former content\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()), 1)
        << "the partial file is removed";
}

// Ctrl-C while the file is written: the writer stops at its next block of output, reports the
// export as failed (cancelled) and removes its work file; the former file stays, plain or packed.
TEST_F(SceneWrite, ABreakDuringTheWriteLeavesTheFormerFileAndNoWorkFile)
{
    // The fixture's writer serves both rounds, so the second one writes 4000 meshes. The former
    // file is written afresh each time, so each round is checked against its own start.
    for (const LumoraPreferences::CompressionType compression :
         {LumoraPreferences::kNoCompression, LumoraPreferences::kGzipCompression})
    {
        SCOPED_TRACE(static_cast<int>(compression));
        preferences().setCompression(compression);
        const fs::path target = path("scene.wrl");
        std::ofstream(target) << "former content\n";
        for (int i = 0; i < 2000; ++i)
            writer.adoptMesh(makeMesh(L"E", L"0", {triangle(i)}));
        beginExportBreakWatch();
        // The break is requested before the write begins, which makes the test independent of
        // timing: it is already pending when the writer first looks for it.
        AcEdUserBreak::request();
        EXPECT_FALSE(writer.write(target.wstring().c_str()));
        EXPECT_EQ(writer.errorCode(), static_cast<DWORD>(ERROR_CANCELLED));
        EXPECT_EQ(readFile(target), "former content\n");
        EXPECT_EQ(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()), 1)
            << "the work file is removed";
        // Takes the request back, so that neither the next round nor a later test starts with a
        // break pending.
        AcEdUserBreak::clear();
        beginExportBreakWatch();
    }
}

TEST(SceneWriterClass, RegistersOnceMakesWritersAndRefusesAStrangerOfItsName)
{
    CstImpStreamVrml::rxInit();
    AcRxClass* registered = CstImpStreamVrml::desc();
    ASSERT_NE(registered, nullptr);
    CstImpStreamVrml::rxInit();
    EXPECT_EQ(CstImpStreamVrml::desc(), registered) << "a second registration changes nothing";
    EXPECT_EQ(std::wstring(registered->parentName()), L"AcRxObject");

    // The object is made through the registered class, without naming its type; it belongs to the
    // test, which deletes it below.
    AcRxObject* made = registered->create();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(CstImpStreamVrml::cast(made), nullptr);
    EXPECT_EQ(made->isA(), registered);
    delete made;

    // Frees the name before the last check, so that the stranger registered there is the first to
    // hold it.
    CstImpStreamVrml::rxUninit();
    EXPECT_EQ(CstImpStreamVrml::desc(), nullptr);

    // The block runs in a child process, so neither the stranger nor the exit touches this one.
    // The stranger takes the name first; rxInit must then end the process with status 3 and the
    // message on standard error instead of using a class that is not its own.
    EXPECT_EXIT(
        {
            newAcRxClass(L"CstImpStreamVrml", L"AcRxObject");
            CstImpStreamVrml::rxInit();
        },
        ::testing::ExitedWithCode(3), "Class mismatch");
}
} // namespace
