/*
 * Checks the stair writer from the outside: meshes with chosen layers go in, and the tests read
 * back the written file, the collected arrays and the state the writer reports. Whole files are
 * compared with golden texts and handed to an external VRML checker; the remaining tests look at
 * single lines, results and registration. The writer takes its settings from preferences shared by
 * the whole process, so a test that needs particular ones sets them before it writes. The run-time
 * class is process-wide too: its test registers parent before child and removes them in the
 * opposite order.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <sys/wait.h>

#include "host/rx/AcRxClass.h"
#include "host/rx/AcRxDictionary.h"
#include "host/rx/acrxAbort.h"
#include "vrml/CstImpStreamVrml.h"
#include "vrml/DorvanStreamVrml.h"
#include "vrml/GzipTestSupport.h"
#include "vrml/WriterTestSupport.h"

using namespace writer_test;

namespace
{
// The pointer is not used again; it exists so that its initializer registers the environment
// before the tests run. GoogleTest owns the object afterwards, so nothing here may delete it.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new PreferencesEnvironment);

// A COLORREF holds red in its lowest byte, so this is 0x0000FF and not the 0xFF0000 of web
// notation.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;

// The shared appearances refer to media/white.gif beside the file, which write() puts there;
// the checker looks relative urls up from its working folder. So the check runs in the file's
// folder, with the texture there as it is in use (put there for files written another way).
void expectValidWithMedia(const fs::path& file, const char* why = "")
{
    const std::string& checker = checkerProgram();
    // GTEST_SKIP returns from this helper only. The calling test goes on, so its other
    // expectations still count, but it is reported as skipped unless one of them fails.
    if (checker.empty())
        GTEST_SKIP() << "missing input: no VRML checker beside the project; " << file
                     << " is not checked";
    const fs::path folder = file.parent_path();
    fs::create_directories(folder / "media");
    // skip_existing keeps a texture that write() has already put there, so the checker then sees
    // the writer's own file and not the golden copy.
    fs::copy_file(goldenFile("media/white.gif"), folder / "media" / "white.gif",
                  fs::copy_options::skip_existing);
    // The quotes keep folders with spaces in one piece. Because of the &&, a cd that fails also
    // fails the check, and the checker does not run in the wrong folder.
    const std::string command = "cd '" + folder.string() + "' && '" + checker + "' --strict '" +
                                file.filename().string() + "' > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code. WEXITSTATUS means something only after
    // WIFEXITED, so a checker killed by a signal counts as a failure.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << why << ": " << file;
}

// A square of one colour at height z.
FaceSpec square(double x, double z, COLORREF color = kRed)
{
    // The edges are one unit long and the corners run counter-clockwise seen from +z: square(5, 5)
    // covers x 5 to 6 and y 0 to 1 at z 5.
    return {{{x, 0, z}, {x + 1, 0, z}, {x + 1, 1, z}, {x, 1, z}}, color};
}

class StairTest : public WriterTest
{
  protected:
    // The order of the list becomes the writer's mesh order, which the collecting test depends on.
    void add(std::initializer_list<CMesh*> meshes)
    {
        for (CMesh* mesh : meshes)
            writer.adoptMesh(mesh);
    }
    // Reads the file whether or not the write succeeded, so a caller has to check `written` before
    // relying on the lines.
    std::vector<std::string> writeLines(const std::string& name)
    {
        written = writer.write(path(name).wstring().c_str());
        return lines(readFile(path(name)));
    }

    DorvanStreamVrml writer;
    // Set by writeLines() alone; a direct call of writer.write() leaves it as it was.
    bool written = false;
};

struct GoldenCase
{
    const char* why;
    // Names both the golden text and the file written for comparison, so it must differ between
    // cases.
    const char* golden;
    void (*fill)(DorvanStreamVrml& writer);
    void (*settings)();
};

// Every part, its entities given tread first and post last; layer names in mixed case; two
// layers no pattern takes; an empty post entity between two posts; a post with two materials.
void fillAllParts(DorvanStreamVrml& writer)
{
    // In the file E1 becomes tread1, E2 and E5 string1 and string2, E4 list1, and E6 handrail1,
    // with the parts in the order of the writer's table.
    writer.adoptMesh(makeMesh(L"E1", L"VISUAL", {square(0, 0.2)}));
    writer.adoptMesh(makeMesh(L"E2", L"Wange links", {square(0, 0)}));
    writer.adoptMesh(makeMesh(L"E3", L"Stufe 1", {square(5, 5)}));
    writer.adoptMesh(makeMesh(L"E4", L"staebe", {triangle(2)}));
    writer.adoptMesh(makeMesh(L"E5", L"wange rechts", {square(1, 0)}));
    writer.adoptMesh(makeMesh(L"E6", L"HANDLAUF_oben", {triangle(3)}));
    writer.adoptMesh(makeMesh(L"E7", L"VISU", {square(6, 6)}));
    // The green triangle stands between two of the default colour, so one Shape per material
    // requires gathering faces that are not neighbours.
    writer.adoptMesh(
        makeMesh(L"E8", L"Pfosten", {triangle(4), triangle(5, kGreen), triangle(4.5)}));
    // E8 is post1. This mesh takes the number 2 but writes no node, so E10 comes out as post3.
    writer.adoptMesh(makeMesh(L"E9", L"PFOSTEN", {}));
    writer.adoptMesh(makeMesh(L"E10", L"PFOSTEN 2", {triangle(7)}));
}

void fillUnmatched(DorvanStreamVrml& writer)
{
    writer.adoptMesh(makeMesh(L"E1", L"Stufe 1", {square(0, 0)}));
    writer.adoptMesh(makeMesh(L"E2", L"VISU", {square(1, 0)}));
}

void fillOneTread(DorvanStreamVrml& writer)
{
    // The coordinates tell the axes apart: with flipYZ the corner 1, 2, 3 must come out as 1, 3,
    // -2.
    writer.adoptMesh(
        makeMesh(L"E1", L"Visualisierung", {{{{1, 2, 3}, {4, 2, 3}, {4, 5, 3}}, kRed}}));
}

void settingsThatPlayNoPart()
{
    // write() calls writeDefaultViewpoint() without asking this setting, so the golden text holds
    // "Ansich" although saving it is off.
    preferences().setSaveDefaultViewpoint(false);
    preferences().setIsBackgroundEnabled(true);
    preferences().setIncludeHyperlinkInfo(true);
    preferences().setReuseMaterial(true);
    preferences().setCreaseAngle(0.5);
}

void flippedTabs()
{
    preferences().setFlipYZ(true);
    preferences().setIndentType(LumoraPreferences::kIndentTabs);
    preferences().setIndentSize(1);
    preferences().setDecimalPlaces(2);
}

// Lets each case call its settings function without a null test.
void defaults() {}

TEST_F(StairTest, WholeFilesMatchTheirGoldenTexts)
{
    const GoldenCase cases[] = {
        {.why = "parts in table order whatever the entity order; case ignored; unmatched layers "
                "left out; "
                "an empty mesh uses up its number; viewpoint, background and material settings "
                "play no part",
         .golden = "stair_parts.wrl",
         .fill = fillAllParts,
         .settings = settingsThatPlayNoPart},
        {.why = "no mesh of any part: the complete frame with an empty TREPPE group",
         .golden = "stair_empty_frame.wrl",
         .fill = fillUnmatched,
         .settings = defaults},
        {.why = "flipYZ writes x, z, -y; indentation and decimals follow the settings",
         .golden = "stair_flip_yz.wrl",
         .fill = fillOneTread,
         .settings = flippedTabs},
    };
    for (const GoldenCase& c : cases)
    {
        // The preferences outlive a case, so without this reset the settings of one would carry
        // over into the next.
        resetWriterSettings();
        // A new writer for each case, since the fixture's would still hold the meshes of the cases
        // before.
        DorvanStreamVrml local;
        c.settings();
        c.fill(local);
        const fs::path actual = actualFolder() / c.golden;
        EXPECT_TRUE(local.write(actual.wstring().c_str())) << c.why;
        // beginStairStructure() raises the depth by six and endStairStructure() lowers it by six;
        // any other value here means unbalanced brackets.
        EXPECT_EQ(local.depth(), 0) << c.why;
        expectGolden(actual, c.golden);
        expectValidWithMedia(actual, c.why);
    }
}

struct LayerCase
{
    const char* why;
    const wchar_t* layer;
    const wchar_t* pattern; // null: no pattern takes the layer
};

TEST_F(StairTest, ALayerBelongsToThePartWhosePatternMatchesItWhole)
{
    const LayerCase cases[] = {
        {.why = "the star takes any rest", .layer = L"Wange links", .pattern = L"WANGE*"},
        {.why = "case is ignored", .layer = L"wange rechts", .pattern = L"WANGE*"},
        {.why = "the star takes nothing too", .layer = L"PFOSTEN", .pattern = L"PFOSTEN*"},
        {.why = "VISUA* takes VISUAL", .layer = L"VISUAL", .pattern = L"VISUA*"},
        {.why = "but not VISU", .layer = L"VISU", .pattern = nullptr},
        {.why = "the pattern is matched from the first character",
         .layer = L"xPFOSTEN",
         .pattern = nullptr},
        {.why = "a tread layer in German is no part word", .layer = L"Stufe 1", .pattern = nullptr},
        {.why = "STAEBE, not STAB", .layer = L"Stab", .pattern = nullptr},
    };
    // These repeat the patterns of the table inside write(), which a test cannot reach. A pattern
    // changed there has to be changed here as well.
    const wchar_t* const patterns[] = {L"PFOSTEN*", L"HANDLAUF*", L"STAEBE*", L"WANGE*", L"VISUA*"};
    for (const LayerCase& c : cases)
    {
        DorvanStreamVrml local;
        CMesh* mesh = makeMesh(L"E", c.layer, {triangle(0)});
        local.adoptMesh(mesh);
        for (const wchar_t* pattern : patterns)
        {
            // collectMeshes() appends, so an array shared by the patterns would add up their
            // matches.
            AcArray<CMesh*> found;
            local.collectMeshes(pattern, found);
            // Compares the text, because equal literals need not share an address. For "wange
            // rechts" one mesh is expected from WANGE* and none from the other four.
            const bool expected = c.pattern != nullptr && std::wstring(c.pattern) == pattern;
            EXPECT_EQ(found.length(), expected ? 1 : 0) << c.why;
        }
    }
}

TEST_F(StairTest, CollectingKeepsMeshOrderAndMeshesWithoutFacesAndAppends)
{
    CMesh* first = makeMesh(L"A", L"WANGE 1", {});
    CMesh* other = makeMesh(L"B", L"PFOSTEN", {triangle(0)});
    CMesh* second = makeMesh(L"C", L"wange 2", {triangle(1)});
    add({first, other, second});
    AcArray<CMesh*> found;
    // Starts with a mesh the pattern does not take, so that replacing the contents would show.
    found.append(other);
    writer.collectMeshes(L"WANGE*", found);
    ASSERT_EQ(found.length(), 3);
    EXPECT_EQ(found[0], other) << "what the array held stays in front";
    EXPECT_EQ(found[1], first) << "a mesh without faces is collected";
    EXPECT_EQ(found[2], second);
    writer.collectMeshes(nullptr, found);
    EXPECT_EQ(found.length(), 3) << "a null pattern takes nothing";
}

TEST_F(StairTest, NothingToWriteOrNowhereToWriteGivesFalseAndNoFile)
{
    // write() tests the mesh count before it opens the file, so nothing is created.
    EXPECT_FALSE(writer.write(path("empty.wrl").wstring().c_str()));
    EXPECT_FALSE(fs::exists(path("empty.wrl"))) << "no meshes: no file, not even an empty frame";

    add({makeMesh(L"E", L"PFOSTEN", {triangle(0)})});
    // The folder is absent and the writer does not create it, so opening the file fails.
    EXPECT_FALSE(writer.write(path("missing/stair.wrl").wstring().c_str()));
    EXPECT_FALSE(fs::exists(path("missing")));
    EXPECT_TRUE(writer.hasError());
    EXPECT_EQ(writer.depth(), 0);

    ASSERT_TRUE(writer.write(path("stair.wrl").wstring().c_str()))
        << "the error of the last write is forgotten";
    EXPECT_FALSE(writer.hasError());
}

TEST_F(StairTest, SecondWriteGivesTheSameFileAndTheSameCountOfValuesWrittenAsZero)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Two of the nine coordinates are not finite: the x of the first corner and the y of the
    // second. Written as 0 they give the corners 0 0 0 and 1 0 0 looked for below.
    add({makeMesh(L"E", L"VISUAL",
                  {{{{nan, 0, 0}, {1, std::numeric_limits<double>::infinity(), 0}, {0, 1, 0}}}})});
    const auto first = writeLines("one.wrl");
    ASSERT_TRUE(written);
    EXPECT_EQ(writer.unwritableValueCount(), 2u);
    EXPECT_GE(findLine(first, "              0.0000 0.0000 0.0000"), 0);
    EXPECT_GE(findLine(first, "              1.0000 0.0000 0.0000"), 0);
    // The note is written after the frame is closed and just before the file is, which makes it
    // the last line.
    EXPECT_EQ(first.back(),
              "# 2 values that were not finite numbers within the float range were written as 0");
    expectValidWithMedia(path("one.wrl"));

    ASSERT_TRUE(writer.write(path("two.wrl").wstring().c_str()));
    EXPECT_EQ(writer.unwritableValueCount(), 2u) << "counted per file, not summed over writes";
    EXPECT_EQ(readFile(path("two.wrl")), readFile(path("one.wrl")));
    EXPECT_EQ(writer.depth(), 0);
}

TEST_F(StairTest, MeshNamesFromOtherCallersCannotBreakTheFile)
{
    // The hook is public: a caller's names go through the same cleaning as every DEF name.
    CMesh* mesh = makeMesh(L"E", L"0", {triangle(0)});
    add({mesh});
    // writeStairMesh() neither opens a file nor defines appearances, so the test itself takes the
    // steps write() would take first.
    ASSERT_TRUE(writer.openFile(path("hook.wrl").wstring().c_str()));
    writer.writeHeader();
    writer.writeStairMaterials();
    // This changes the indentation only; no group is open, so the nodes stand at the top level and
    // the file stays valid.
    writer.setDepth(1); // as inside a part group
    writer.writeStairMesh(mesh, L"Stab 1.links", L"stabApp");
    writer.writeStairMesh(mesh, nullptr, nullptr);
    writer.writeStairMesh(nullptr, L"none", L"stabApp");
    writer.closeFile();
    const auto file = lines(readFile(path("hook.wrl")));
    EXPECT_GE(findLine(file, " DEF Stab_1_links Transform {"), 0);
    EXPECT_GE(findLine(file, " DEF Entity Transform {"), 0) << "no name: the placeholder name";
    // Both nodes have a Shape, but only the first has an appearance to use. The four spaces are
    // the depth of 1 set above plus one each for Transform, children and Shape.
    EXPECT_EQ(countLines(file, "    appearance USE stabApp"), 1)
        << "no appearance name: no USE of nothing";
    EXPECT_EQ(findLine(file, " DEF none Transform {"), -1) << "no mesh: nothing";
    expectValidWithMedia(path("hook.wrl"));
}

TEST_F(StairTest, CompressionAppliesToTheStairFileToo)
{
    add({makeMesh(L"E", L"WANGE", {square(0, 0)})});
    ASSERT_TRUE(writer.write(path("plain.wrl").wstring().c_str()));
    preferences().setCompression(LumoraPreferences::kGzipBestCompression);
    const bool compressed = writer.write(path("packed.wrl").wstring().c_str());
    const std::string bytes = readFile(path("packed.wrl"));
    // Either outcome is accepted: a compression that fails must be reported and must leave the
    // plain text in the file.
    if (!compressed)
    {
        EXPECT_TRUE(writer.hasError()) << "a failed compression is reported";
        EXPECT_EQ(bytes, readFile(path("plain.wrl")));
        return;
    }
    ASSERT_GE(bytes.size(), 2u);
    // A gzip stream begins with 1F 8B. The casts matter where char is signed, since 0x8B would
    // then compare as -117.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x1F);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0x8B);
    EXPECT_EQ(gunzip(bytes), readFile(path("plain.wrl")));
}

TEST_F(StairTest, AnotherApplicationCreatesTheWriterByItsClassName)
{
    CstImpStreamVrml::rxInit();
    DorvanStreamVrml::rxInit();
    // The second call finds its own descriptor in the dictionary and returns; a foreign one would
    // stop the process.
    DorvanStreamVrml::rxInit();
    AcRxClass* registered = AcRxClass::cast(acrxClassDictionary()->at(L"DorvanStreamVrml"));
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered, DorvanStreamVrml::desc()) << "a second registration changes nothing";
    EXPECT_EQ(registered->parentName(), L"CstImpStreamVrml");
    EXPECT_EQ(registered->proxyFlags(), 1);

    AcRxObject* made = registered->create();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->isA(), registered);
    EXPECT_NE(DorvanStreamVrml::cast(made), nullptr);
    CstImpStreamVrml* generic = CstImpStreamVrml::cast(made);
    ASSERT_NE(generic, nullptr) << "it is a scene writer to whoever drives scene writers";
    EXPECT_EQ(CstImpStreamVrml::cast(made)->isA(), registered);

    generic->adoptMesh(makeMesh(L"E", L"Pfosten links", {triangle(0)}));
    // The call goes through the base pointer, so the stair layout appears only because write() is
    // virtual.
    ASSERT_TRUE(generic->write(path("made.wrl").wstring().c_str()));
    const auto file = lines(readFile(path("made.wrl")));
    EXPECT_GE(findLine(file, "DEF Treppe1 Transform {"), 0)
        << "the stair layout, through the base's write";
    // Eight levels of one space: six from the frame and two from the part group's Transform and
    // children.
    EXPECT_GE(findLine(file, "        DEF post1 Transform {"), 0);
    delete made;

    CstImpStreamVrml base;
    EXPECT_EQ(DorvanStreamVrml::cast(&base), nullptr);

    DorvanStreamVrml::rxUninit();
    EXPECT_EQ(acrxClassDictionary()->at(L"DorvanStreamVrml"), nullptr) << "removed at unload";
    EXPECT_EQ(DorvanStreamVrml::desc(), nullptr);
    CstImpStreamVrml::rxUninit();

    // The statement runs in a child process, so neither the abort nor the foreign class entered
    // under the name reaches this one. rxUninit() has already forgotten the module's own
    // descriptor, so the entry found there counts as someone else's.
    EXPECT_EXIT(
        {
            newAcRxClass(L"DorvanStreamVrml", L"AcRxObject");
            DorvanStreamVrml::rxInit();
        },
        ::testing::ExitedWithCode(kAcrxAbortExitStatus), "Class mismatch");
}
// Regression: the appearances name media/white.gif beside the file, and nothing wrote it, so
// every viewer reported a missing texture. The writer puts it there, and never over a file.
TEST_F(StairTest, TheTextureIsPutBesideTheFileUnlessOneIsThere)
{
    add({makeMesh(L"E", L"PFOSTEN", {triangle(0)})});
    ASSERT_TRUE(writer.write(path("stair.wrl").wstring().c_str()));
    EXPECT_EQ(writer.texture().outcome, StairTexture::kWritten);
    EXPECT_EQ(fs::path(writer.texture().path), path("media/white.gif"));
    EXPECT_EQ(readFile(path("media/white.gif")), readFile(goldenFile("media/white.gif")))
        << "a GIF89a of one white pixel";
    expectValidWithMedia(path("stair.wrl"), "with the texture the writer made");

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next write. It is no GIF, so a replacement would be noticed.
    std::ofstream(path("media/white.gif"), std::ios::trunc) << "mine";
    ASSERT_TRUE(writer.write(path("again.wrl").wstring().c_str()));
    EXPECT_EQ(writer.texture().outcome, StairTexture::kPresent);
    EXPECT_EQ(readFile(path("media/white.gif")), "mine") << "a file there is never replaced";

    fs::create_directories(path("blocked"));
    // A plain file named media keeps the folder of that name from being created, so the texture
    // fails while the scene file can still be written.
    std::ofstream(path("blocked/media")) << "a file where the folder belongs";
    EXPECT_TRUE(writer.write(path("blocked/stair.wrl").wstring().c_str()))
        << "a texture that cannot be written fails nothing";
    EXPECT_EQ(writer.texture().outcome, StairTexture::kFailed);
    EXPECT_NE(writer.texture().errorCode, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_TRUE(fs::exists(path("blocked/stair.wrl")));
}
} // namespace
