/*
 * Runs the info command on small drawings written to a temporary folder and compares its status
 * and both outputs. The run helper gives the command two temporary streams in place of the console
 * and returns what was written to them. The fixture creates the folder before each test and
 * removes it afterwards. One test checks a full report, the other the ways a call can be refused.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "cli/InfoCommand.h"
#include "host/dxf/DxfTestDatabase.h"

namespace
{
namespace fs = std::filesystem;

// What one run printed and returned.
struct InfoRun
{
    // The command returns 0 or 2, so -1 cannot be mistaken for a result.
    int status = -1;
    std::string out;
    std::string err;
};

std::string contents(std::FILE* file)
{
    std::string text;
    // The command leaves the stream at its end, so it must be rewound before reading.
    std::rewind(file);
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, file))
        text.append(buffer, n);
    // Closing also deletes a file made by tmpfile, so each stream can be read this way only once.
    std::fclose(file);
    return text;
}

InfoRun run(std::vector<std::string> arguments)
{
    // Holds pointers into `arguments`, which is a copy owned by this function and outlives the
    // call below.
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    InfoRun result;
    result.status = runInfoCommand(static_cast<int>(argv.size()), argv.data(), out, err);
    result.out = contents(out);
    result.err = contents(err);
    return result;
}

class InfoCommand : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        m_folder = fs::temp_directory_path() / ("lumora_info_" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        // The overload with an error code does not throw, so a failed clean-up does not fail the
        // test.
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    std::string file(const std::string& name, const std::string& text)
    {
        const fs::path path = m_folder / name;
        // The unnamed stream is closed at the end of the statement, so the text is on disk before
        // the path is returned. Binary mode keeps the line ends as given.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    fs::path m_folder;
};

std::string face(DxfFlavour f, const char* owner = "1F")
{
    // The corners are (0,0), (1,0) and (1,1), a triangle that yields one face. `owner` names the
    // block record that holds it: the default for model space, "70" for the Box block below.
    return dxfEntity(f, "3DFACE", "  8\n0\n 10\n0\n 11\n1\n 12\n1\n 22\n1\n", owner);
}

TEST_F(InfoCommand, PrintsWhatTheDrawingHoldsAndTheFacesOfEachKind)
{
    const DxfFlavour f = DxfFlavour::kR2000;
    // A polyface mesh of four corner points, followed by two face records that index them from 1:
    // corners 1, 2, 3 and corners 1, 3, 4. It counts as one entity with two faces.
    std::string polyface = dxfEntity(f, "POLYLINE", "  8\n0\n 66\n1\n 70\n64\n 71\n4\n 72\n2\n");
    for (const char* point : {" 10\n0\n", " 10\n1\n", " 20\n1\n", " 30\n1\n"})
        polyface += dxfEntity(f, "VERTEX", std::string("  8\n0\n 70\n192\n") + point);
    polyface += dxfEntity(f, "VERTEX", "  8\n0\n 70\n128\n 71\n1\n 72\n2\n 73\n3\n");
    polyface += dxfEntity(f, "VERTEX", "  8\n0\n 70\n128\n 71\n1\n 72\n3\n 73\n4\n");
    polyface += dxfEntity(f, "SEQEND", "  8\n0\n");
    // Faces expected: 2 from the single faces, 2 from the mesh, 0 from the line, 2 from the plain
    // insert of Box, and 3 columns of 2, so 6, from the last insert. That makes 12 faces from 6
    // entities.
    const std::string entities = face(f) + face(f) + polyface +
                                 dxfEntity(f, "LINE", "  8\nWalls\n 11\n1\n") +
                                 dxfEntity(f, "INSERT", "  8\n0\n  2\nBox\n") +
                                 dxfEntity(f, "INSERT", "  8\n0\n  2\nBox\n 70\n3\n 44\n10\n");
    const std::string path =
        file("house.dxf",
             dxfDrawing(f, entities, dxfBlock(f, "Box", "70", face(f, "70") + face(f, "70")),
                        dxfBlockRecord("Box", "70")));
    const InfoRun r = run({path});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string expected =
        "drawing: " + path +
        "\n"
        "format: ASCII DXF, release 2000 (AC1015)\n"
        "code page: ANSI_1252 (text read as CP1252)\n"
        "layers: 2\n"
        "  0                        colour 7\n"
        "  Walls                    colour 7\n"
        "views: 0\n"
        "coordinate systems: 0\n"
        "blocks: 1\n"
        "  Box                      2 entities\n"
        "entities in *Model_Space: 6, faces: 12\n"
        "  type                   class                         entities     faces\n"
        "  3DFACE                 AcDbFace                             2         2\n"
        "  INSERT                 AcDbBlockReference                   1         2\n"
        "  INSERT                 AcDbMInsertBlock                     1         6\n"
        "  LINE                   AcDbLine                             1         0\n"
        "  POLYLINE               AcDbPolyFaceMesh                     1         2\n"
        "tessellation problems: 0\n"
        "damage: 1 problems (0 errors)\n";
    // Only the start is compared, because the damage entry that follows is checked separately by
    // its message. The line lies on layer Walls, which the drawing does not define; the reader
    // creates it, hence two layers, one warning and still status 0.
    EXPECT_EQ(r.out.substr(0, expected.size()), expected);
    EXPECT_NE(r.out.find("warning: layer \"Walls\" is not defined; created"), std::string::npos)
        << r.out;
}

TEST_F(InfoCommand, ADrawingThatCannotBeReadIsAUsageError)
{
    const std::string page = file("page.dxf", "<html></html>");
    struct Case
    {
        const char* why;
        std::vector<std::string> arguments;
        const char* message;
    };
    // The first two cases fail on the number of arguments, before a file is touched; the last two
    // fail in the reader.
    const Case cases[] = {
        {"no drawing", {}, "lumora info: no drawing named"},
        {"two drawings", {"a.dxf", "b.dxf"}, "one drawing, no options"},
        {"missing file", {(m_folder / "missing.dxf").string()}, "No such file or directory"},
        {"no DXF at all", {page}, "page.dxf is not a DXF file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        const InfoRun r = run(c.arguments);
        EXPECT_EQ(r.status, 2);
        // The drawing's name is printed only after a successful read, so a refused call leaves
        // standard output empty.
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_EQ(run({"--help"}).status, 0);
}
} // namespace
