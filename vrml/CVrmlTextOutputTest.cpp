/*
 * Checks the text rules of the scene writer through its static functions, so no writer object or
 * open file is needed. Identifiers and quoted texts run through tables of cases, colours and
 * numbers through direct comparisons. The last test joins these rules in one small scene, built in
 * memory, and hands it to an external checker. The decimal places setting is shared by the whole
 * process, so a test that changes it has to put it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "host/win/Process.h"
#include "host/win/WideText.h"
#include "prefs/LumoraPreferences.h"
#include "prefs/PreferencesTestEnvironment.h"
#include "vrml/CVrmlTextOutput.h"

namespace
{
namespace fs = std::filesystem;

// Registered during static initialization, before the tests run. The test framework owns the
// object, so nothing here may delete it; the variable is there only to make the call happen.
const auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new PreferencesTestEnvironment);

// The instance is dereferenced unchecked, so this may be called only while the settings service is
// registered.
LumoraPreferences& preferences()
{
    return *LumoraPreferences::getInstance();
}

struct IdentifierCase
{
    // Printed when the case fails, since one test runs the whole table and the test name does not
    // tell the cases apart.
    const char* why;
    std::wstring in;
    std::wstring out;
};

// The checks for a leading digit and for keywords see the cleaned text: "+1" first becomes "431"
// and only then gets its A. U+1F600 is the UTF-16 pair D83D DE00, whose low bytes 61 and 0 give
// "610".
const IdentifierCase kIdentifierCases[] = {
    {.why = "a blank becomes an underscore", .in = L"Layer 1", .out = L"Layer_1"},
    {.why = "a leading digit gets an A", .in = L"3D walls", .out = L"A3D_walls"},
    {.why = "point, comma and semicolon become underscores", .in = L"a.b,c;d", .out = L"a_b_c_d"},
    {.why = "another character becomes its number", .in = L"x+y", .out = L"x43y"},
    {.why = "a leading minus is no identifier start: it gets an A too", .in = L"-a", .out = L"A-a"},
    {.why = "a minus inside stays", .in = L"a-b", .out = L"a-b"},
    {.why = "a leading plus becomes digits, which get an A", .in = L"+1", .out = L"A431"},
    {.why = "the number is of the low eight bits", .in = L"\u00e9", .out = L"A233"},
    {.why = "omega is character 937, low bits 169", .in = L"\u03a9", .out = L"A169"},
    {.why = "outside the basic plane each UTF-16 unit counts",
     .in = L"a\U0001F600",
     .out = L"a610"},
    {.why = "digits only", .in = L"12", .out = L"A12"},
    {.why = "underscore first is fine", .in = L"_12", .out = L"_12"},
    {.why = "two blanks give two underscores", .in = L"a  b", .out = L"a__b"},
    {.why = "every character replaced", .in = L".,; ", .out = L"____"},
    {.why = "a quote and a backslash become numbers", .in = L"a\"b\\c", .out = L"a34b92c"},
    {.why = "a VRML keyword cannot be a name", .in = L"TRUE", .out = L"ATRUE"},
    {.why = "keywords are case sensitive", .in = L"True", .out = L"True"},
    {.why = "a keyword made by cleaning", .in = L"NU.LL", .out = L"NU_LL"},
    {.why = "an empty text stays empty", .in = L"", .out = L""},
};

struct EscapeCase
{
    const char* why;
    std::wstring in;
    std::wstring out;
};

// The C++ literals double each backslash once more: L"dir\\\\" is dir followed by two backslashes.
const EscapeCase kEscapeCases[] = {
    {.why = "plain text stays", .in = L"Front view", .out = L"Front view"},
    {.why = "a quote is escaped", .in = L"the \"big\" hall", .out = L"the \\\"big\\\" hall"},
    {.why = "a backslash is escaped", .in = L"C:\\plans\\a.dwg", .out = L"C:\\\\plans\\\\a.dwg"},
    {.why = "a trailing backslash no longer swallows the closing quote",
     .in = L"dir\\",
     .out = L"dir\\\\"},
    {.why = "other characters stay", .in = L"\u00fc\n#{}", .out = L"\u00fc\n#{}"},
};

} // namespace

TEST(VrmlText, MakeIdentifier)
{
    for (const auto& c : kIdentifierCases)
    {
        // A copy, because makeIdentifier() rewrites its argument and the table is const.
        std::wstring text = c.in;
        CVrmlTextOutput::makeIdentifier(text);
        EXPECT_EQ(text, c.out) << c.why;
    }
}

// Regression: identifiers had no bound, and a 70,000-character layer name made a DEF name that
// crashed Coin's parser.
TEST(VrmlText, LongIdentifiersAreCutWithAStableSuffix)
{
    auto id = [](std::wstring text)
    {
        CVrmlTextOutput::makeIdentifier(text);
        return text;
    };
    const std::wstring front(70000, L'x');
    const std::wstring a = id(front + L"a"), b = id(front + L"b");
    EXPECT_EQ(a.size(), 255u);
    // The 246 kept characters and the "_" make 247; the eight hash digits after them fill up the
    // 255 and are all that can differ between a and b.
    EXPECT_EQ(a.substr(0, 247), std::wstring(246, L'x') + L"_");
    EXPECT_NE(a, b) << "names that differ only far back stay apart";
    EXPECT_EQ(id(front + L"a"), a) << "the same name, the same identifier";
    EXPECT_EQ(id(std::wstring(255, L'y')), std::wstring(255, L'y')) << "255 characters stay";
    // Each of the 100 characters becomes "233", so 300 digits and the leading A are cut down to
    // 255. A bound on the text before cleaning would miss this.
    EXPECT_EQ(id(std::wstring(100, L'\u00e9')).size(), 255u) << "bounded after cleaning";
    // The text already in the string must neither count towards the length nor enter the hash, or
    // this identifier would differ from the one made alone.
    std::string appended = "DEF ";
    CVrmlTextOutput::appendIdentifier(appended, front + L"a");
    EXPECT_EQ(appended, "DEF " + wideToUtf8(a)) << "the writer's own path gives the same";
}

TEST(VrmlText, EscapeQuoted)
{
    for (const auto& c : kEscapeCases)
        EXPECT_EQ(CVrmlTextOutput::escapeQuoted(c.in), c.out) << c.why;
}

TEST(VrmlText, ColorToRgbTakesRedFromTheLowByte)
{
    // No colour gives -1, so a component left unset would show.
    double r = -1, g = -1, b = -1;
    // The low byte FF gives red 255/255, the middle byte 00 green 0, and the high byte 33, which
    // is 51, blue 51/255.
    CVrmlTextOutput::colorToRgb(0x3300FF, r, g, b);
    EXPECT_EQ(r, 1.0);
    EXPECT_EQ(g, 0.0);
    EXPECT_EQ(b, 51.0 / 255.0);
    CVrmlTextOutput::colorToRgb(static_cast<int>(0xFF000080u), r, g, b);
    EXPECT_EQ(r, 128.0 / 255.0) << "bits 24-31 are ignored, also when they make the int negative";
    EXPECT_EQ(b, 0.0);
}

TEST(VrmlText, FormatNumbersUsesTheDecimalPlacesSetting)
{
    // Restored on the last line. The checks are EXPECT, which go on after a failure; an ASSERT
    // would return early and leave the changed setting to later tests.
    const int saved = preferences().decimalPlaces();
    preferences().setDecimalPlaces(2);
    EXPECT_EQ(CVrmlTextOutput::formatNumbers(3, 1.0, 2.5, -3.0), L"1.00 2.50 -3.00");
    EXPECT_EQ(CVrmlTextOutput::formatNumbers(1, 0.5), L"0.50") << "the count comes first";
    EXPECT_EQ(CVrmlTextOutput::formatNumbers(2, 1, 2), L"1.00 2.00")
        << "whole numbers are converted";
    EXPECT_EQ(CVrmlTextOutput::formatNumbers(5, 1.0, 2.0), L"1.00 2.00")
        << "a count above the values given";
    EXPECT_EQ(CVrmlTextOutput::formatNumbers(0, 1.0), L"");
    EXPECT_EQ(CVrmlTextOutput::formatNumbers(3, 0.0, NAN, -INFINITY), L"0.00 0.00 0.00");
    preferences().setDecimalPlaces(0);
    EXPECT_EQ(CVrmlTextOutput::formatNumbers(2, 2.4, -7.6), L"2 -8");
    preferences().setDecimalPlaces(saved);
}

TEST(VrmlText, FormatNumbersIsNotCutShort)
{
    // Each -3e38 takes 45 characters at 4 places: the minus, 39 digits, the point and 4 decimals.
    // With 39 of them, 39 blanks and "9.0000" the text has 1800 characters, and the 9 at the end
    // shows that the last value arrived.
    std::vector<double> values(40, -3e38);
    values.back() = 9;
    const std::wstring text = CVrmlTextOutput::formatNumberList(values.data(), 40, 4);
    EXPECT_GT(text.size(), 1023u);
    EXPECT_EQ(text.substr(0, 10), L"-300000000");
    EXPECT_EQ(text.substr(text.size() - 7), L" 9.0000");
}

TEST(VrmlText, FormatNumbersKeepsUnwritableValuesOutOfTheFile)
{
    // The third value is finite but beyond the float range. The 1.5 comes last to show that a
    // writable value after replaced ones keeps its place.
    const double values[] = {NAN, INFINITY, -1e300, 1.5};
    EXPECT_EQ(CVrmlTextOutput::formatNumberList(values, 4, 1), L"0.0 0.0 0.0 1.5");
}

// The checker of the project, when the shared tools are beside the source tree.
fs::path vrmlChecker()
{
    // Without the variable the path is empty, which the caller takes as a reason to skip, not to
    // fail.
    const char* source = std::getenv("LUMORA_SOURCE_DIR");
    if (source == nullptr)
        return {};
    const fs::path checker = fs::path(source) / ".." / "shared" / "tools" / "vrml-check" / "check";
    return fs::exists(checker) ? checker : fs::path();
}

TEST(VrmlText, HostileNamesTextsAndNumbersStillMakeAFileAStrictParserAccepts)
{
    const fs::path checker = vrmlChecker();
    if (checker.empty())
        GTEST_SKIP() << "missing input: no VRML checker beside the source tree";
    // No sink is set, so the whole scene stays in the line writer until bytes() is read below.
    CVrmlLineWriter out;
    out.setIndentation(' ', 1);
    auto id = [](std::wstring name)
    {
        CVrmlTextOutput::makeIdentifier(name);
        return name;
    };
    auto quoted = [](const wchar_t* text) { return CVrmlTextOutput::escapeQuoted(text); };
    const int places = 4;
    auto point = [places](double x, double y, double z)
    {
        const double v[] = {x, y, z};
        return CVrmlTextOutput::formatNumberList(v, 3, places);
    };
    using Utf16 = CVrmlLineWriter::Utf16;
    out.line("#VRML V2.0 utf8");
    out.line();
    // The three names in this scene break different rules: a leading minus, a keyword, and a
    // leading digit with a blank. They become A-model, ATRUE and A3D_walls.
    out.line("DEF ", Utf16{id(L"-model")}, " Transform {");
    out.line("children [");
    out.line("DEF ", Utf16{id(L"TRUE")}, " Transform {");
    out.line("children [");
    out.line("Anchor {");
    out.line("url \"", Utf16{quoted(L"C:\\plans\\")}, "\"");
    out.line("description \"", Utf16{quoted(L"the \"big\" hall")}, "\"");
    out.line("children [");
    out.line("DEF ", Utf16{id(L"3D walls")}, " Transform {");
    out.line("children [");
    out.line("Shape {");
    out.line("geometry IndexedFaceSet {");
    out.line("coord Coordinate {");
    out.line("point [");
    // With the unwritable values as 0 the points are (0, 0, 0), (1, 0, 0) and (0, 1, 0), still a
    // proper triangle for the indices 0 1 2 below.
    out.line(Utf16{point(NAN, 1e300, 0)});
    out.line(Utf16{point(1, 0, -INFINITY)});
    out.line(Utf16{point(0, 1, 0)});
    out.line("]");
    out.line("}");
    out.line("coordIndex [");
    out.line("0 1 2 -1");
    out.line("]");
    out.line("solid FALSE");
    out.line("}");
    out.line("}");
    // Eight levels are still open, braces at odd depths and brackets at even ones, so the parity
    // picks the closing character. The loop ends because each closing line lowers the depth.
    while (out.depth() > 0)
        out.line(out.depth() % 2 == 0 ? "]" : "}");

    // The process number keeps test runs at the same time from writing to one file.
    const fs::path path = fs::temp_directory_path() /
                          ("lumora-text-" + std::to_string(GetCurrentProcessId()) + ".wrl");
    {
        // The inner block closes the stream, so that the bytes are on file before the checker
        // opens it. Binary mode keeps line ends as written.
        std::ofstream file(path, std::ios::binary);
        file << out.bytes();
    }
    const std::string command =
        checker.string() + " --strict " + path.string() + " > /dev/null 2>&1";
    // This is a wait status, not an exit code: WIFEXITED must hold before WEXITSTATUS means
    // anything, and a checker ended by a signal counts as a rejection.
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "vrml-check --strict rejected:\n"
                                                               << out.bytes();
    fs::remove(path);
}
