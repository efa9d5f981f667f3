#pragma once
// For the writer's tests: the settings service on a registry file of its own, a fresh material
// table per test, a folder per test, meshes made by hand and file helpers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "host/ge/AcGePoint3d.h"
#include "model/CMesh.h"
#include "model/MaterialData.h"
#include "model/MaterialManager.h"
#include "prefs/LumoraPreferences.h"
#include "prefs/PreferencesTestEnvironment.h"

namespace writer_test
{
namespace fs = std::filesystem;

// The settings service on a registry file of its own, for the whole program.
using PreferencesEnvironment = PreferencesTestEnvironment;

inline LumoraPreferences& preferences()
{
    return *LumoraPreferences::getInstance();
}

// The settings the writer reads, at their defaults.
inline void resetWriterSettings()
{
    LumoraPreferences& settings = preferences();
    settings.setEntityPrefix(L"ACAD");
    settings.setLayerPrefix(L"ACAD");
    settings.setEntityNameFlags(7);
    settings.setFlipYZ(false);
    settings.setIncludeHyperlinkInfo(true);
    settings.setIsBackgroundEnabled(false);
    settings.setReuseMaterial(false);
    settings.setIndentType(LumoraPreferences::kIndentSpaces);
    settings.setIndentSize(1);
    settings.setCompression(LumoraPreferences::kNoCompression);
    settings.setCreaseAngle(1.0471975511965976);
    settings.setDecimalPlaces(4);
    settings.setSaveDefaultViewpoint(false); // the viewpoint nodes have tests of their own
}

// Each test starts on the default settings, with an empty material table and a folder of its
// own, and one fixed date for every header.
class WriterTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        resetWriterSettings();
        // One date in every header: files written a second apart compare equal.
        ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        destroyMaterialManager();
        createMaterialManager();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = fs::temp_directory_path() / ("lumora-writer-" + std::to_string(::getpid()) +
                                                "-" + info->test_suite_name() + "-" + info->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    fs::path path(const std::string& name) const { return m_folder / name; }
    const fs::path& folder() const { return m_folder; }

  private:
    fs::path m_folder;
};

inline std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item);)
        result.push_back(item);
    return result;
}

// Index of the first line equal to `wanted` after `from`, or -1.
inline int findLine(const std::vector<std::string>& all, const std::string& wanted, int from = -1)
{
    for (int i = from + 1; i < static_cast<int>(all.size()); ++i)
        if (all[static_cast<std::size_t>(i)] == wanted)
            return i;
    return -1;
}

inline int countLines(const std::vector<std::string>& all, const std::string& wanted)
{
    int count = 0;
    for (const std::string& item : all)
        count += item == wanted ? 1 : 0;
    return count;
}

inline MaterialData materialOfColor(COLORREF diffuse)
{
    MaterialData material;
    material.setDiffuseColor(diffuse);
    return material;
}

// One face per entry: its corners and its diffuse colour.
struct FaceSpec
{
    std::vector<AcGePoint3d> corners;
    COLORREF color = 0x0000FF;
};

inline CMesh* makeMesh(const wchar_t* name, const wchar_t* layer,
                       std::initializer_list<FaceSpec> faces)
{
    auto* mesh = new CMesh;
    mesh->setName(name);
    mesh->setLayer(layer);
    for (const FaceSpec& face : faces)
    {
        AcArray<AcGePoint3d> corners;
        for (const AcGePoint3d& corner : face.corners)
            corners.append(corner);
        mesh->addPolygon(corners, materialOfColor(face.color));
    }
    return mesh;
}

inline FaceSpec triangle(double offset, COLORREF color = 0x0000FF)
{
    return {{{offset, 0, 0}, {offset + 1, 0, 0}, {offset, 1, 0}}, color};
}

// The checker of every written file, when it is there: exit 0 means valid.
inline std::string checkerPath()
{
    const char* source = std::getenv("LUMORA_SOURCE_DIR");
    if (source == nullptr)
        return {};
    const fs::path checker = fs::path(source) / ".." / "shared" / "tools" / "vrml-check" / "check";
    return fs::exists(checker) ? checker.string() : std::string();
}

// The checker's program, built once per test program by its own build script; empty without it.
inline const std::string& checkerProgram()
{
    static const std::string program = []
    {
        const std::string script = checkerPath();
        if (script.empty())
            return std::string();
        const fs::path build = fs::path(script).parent_path() / "build.sh";
        FILE* output = ::popen(("'" + build.string() + "' 2>/dev/null").c_str(), "r");
        if (output == nullptr)
            return std::string();
        std::string last;
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, output) != nullptr)
            last = buffer;
        ::pclose(output);
        while (!last.empty() && (last.back() == '\n' || last.back() == '\r'))
            last.pop_back();
        return fs::exists(last) ? last : std::string();
    }();
    return program;
}

// The checker's exit status for `file`, or -1 when there is no checker.
inline int checkFile(const fs::path& file)
{
    const std::string& program = checkerProgram();
    if (program.empty())
        return -1;
    const std::string command = "'" + program + "' '" + file.string() + "' > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// Expects the checker to accept `file`. Without the checker the test is reported skipped (with
// the "missing input" that CI refuses), never passed unchecked.
inline void expectValid(const fs::path& file, const char* why = "")
{
    if (checkerProgram().empty())
        GTEST_SKIP() << "missing input: no VRML checker beside the project; " << file
                     << " is not checked";
    EXPECT_EQ(checkFile(file), 0) << why << ": " << file;
}

// Golden texts: whole files in vrml/testdata. The actual output is written to the test's folder
// of the build tree (vrml-golden/), where CTest runs it, and stays there for a look or for taking
// it over as the new golden text.
inline fs::path actualFolder()
{
    const fs::path folder = fs::current_path() / "vrml-golden";
    fs::create_directories(folder);
    return folder;
}

inline fs::path goldenFile(const std::string& name)
{
    const char* source = std::getenv("LUMORA_SOURCE_DIR");
    return fs::path(source != nullptr ? source : ".") / "vrml" / "testdata" / name;
}

// Compares the written file with its golden text and reports the first line that differs.
inline void expectGolden(const fs::path& actual, const std::string& name)
{
    const fs::path golden = goldenFile(name);
    ASSERT_TRUE(fs::exists(golden))
        << "no golden text " << golden << "; the output is in " << actual;
    const std::string expectedText = readFile(golden);
    const std::string actualText = readFile(actual);
    if (expectedText == actualText)
        return;
    const auto expectedLines = lines(expectedText);
    const auto actualLines = lines(actualText);
    std::size_t i = 0;
    while (i < expectedLines.size() && i < actualLines.size() && expectedLines[i] == actualLines[i])
        ++i;
    ADD_FAILURE() << name << " differs from line " << i + 1 << "\n  expected: "
                  << (i < expectedLines.size() ? expectedLines[i] : "<end of file>")
                  << "\n  actual:   " << (i < actualLines.size() ? actualLines[i] : "<end of file>")
                  << "\n  the output is in " << actual;
}
} // namespace writer_test
