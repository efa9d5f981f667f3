#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "host/win/File.h"
#include "host/win/Process.h"
#include "prefs/LumoraPreferences.h"
#include "prefs/PreferencesTestEnvironment.h"
#include "vrml/CVrmlTextOutput.h"

namespace
{
namespace fs = std::filesystem;

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new PreferencesTestEnvironment);

LumoraPreferences& preferences()
{
    return *LumoraPreferences::getInstance();
}

// A text output whose file the test hands over.
class TextOutput : public CVrmlTextOutput
{
  public:
    using CVrmlTextOutput::recordError;
    using CVrmlTextOutput::setOutputFile;
};

// A text output on a file of its own; the settings touched are put back afterwards.
class TextFile : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_path = fs::temp_directory_path() /
                 ("lumora-text-" + std::to_string(GetCurrentProcessId()) + ".wrl");
        m_file = CreateFileW(m_path.wstring().c_str(), GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
        ASSERT_NE(m_file, INVALID_HANDLE_VALUE);
        out.setOutputFile(m_file);
    }
    void TearDown() override
    {
        CloseHandle(m_file);
        fs::remove(m_path);
        preferences().setIndentType(m_indentType);
        preferences().setIndentSize(m_indentSize);
    }
    std::string contents() const
    {
        std::ifstream in(m_path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    const fs::path& path() const { return m_path; }

    TextOutput out;

  private:
    LumoraPreferences::IndentType m_indentType = preferences().indentType();
    int m_indentSize = preferences().indentSize();
    fs::path m_path;
    HANDLE m_file = INVALID_HANDLE_VALUE;
};

struct IdentifierCase
{
    const char* why;
    std::wstring in;
    std::wstring out;
};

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

const EscapeCase kEscapeCases[] = {
    {.why = "plain text stays", .in = L"Front view", .out = L"Front view"},
    {.why = "a quote is escaped", .in = L"the \"big\" hall", .out = L"the \\\"big\\\" hall"},
    {.why = "a backslash is escaped", .in = L"C:\\plans\\a.dwg", .out = L"C:\\\\plans\\\\a.dwg"},
    {.why = "a trailing backslash no longer swallows the closing quote",
     .in = L"dir\\",
     .out = L"dir\\\\"},
    {.why = "other characters stay", .in = L"\u00fc\n#{}", .out = L"\u00fc\n#{}"},
};

struct IndentCase
{
    const char* why;
    int level;
    int type;
    int size;
    std::wstring text;
};

const IndentCase kIndentCases[] = {
    {.why = "two blanks per level",
     .level = 3,
     .type = LumoraPreferences::kIndentSpaces,
     .size = 2,
     .text = L"      "},
    {.why = "one tab per level",
     .level = 3,
     .type = LumoraPreferences::kIndentTabs,
     .size = 1,
     .text = L"\t\t\t"},
    {.why = "no indentation whatever the size",
     .level = 3,
     .type = LumoraPreferences::kNoIndent,
     .size = 4,
     .text = L""},
    {.why = "size 0 with tabs",
     .level = 3,
     .type = LumoraPreferences::kIndentTabs,
     .size = 0,
     .text = L""},
    {.why = "a negative size",
     .level = 2,
     .type = LumoraPreferences::kIndentSpaces,
     .size = -1,
     .text = L""},
    {.why = "level 0",
     .level = 0,
     .type = LumoraPreferences::kIndentSpaces,
     .size = 2,
     .text = L""},
    {.why = "a negative level",
     .level = -2,
     .type = LumoraPreferences::kIndentSpaces,
     .size = 2,
     .text = L""},
    {.why = "an unknown indent type", .level = 2, .type = 7, .size = 2, .text = L""},
    {.why = "a huge size from the registry is capped",
     .level = 2,
     .type = LumoraPreferences::kIndentSpaces,
     .size = 2147483647,
     .text = std::wstring(2 * CVrmlTextOutput::kMaxIndentSize, L' ')},
};
} // namespace

TEST(VrmlText, MakeIdentifier)
{
    for (const auto& c : kIdentifierCases)
    {
        std::wstring text = c.in;
        CVrmlTextOutput::makeIdentifier(text);
        EXPECT_EQ(text, c.out) << c.why;
    }
}

TEST(VrmlText, EscapeQuoted)
{
    for (const auto& c : kEscapeCases)
        EXPECT_EQ(CVrmlTextOutput::escapeQuoted(c.in), c.out) << c.why;
}

TEST(VrmlText, IndentText)
{
    for (const auto& c : kIndentCases)
        EXPECT_EQ(CVrmlTextOutput::indentText(c.level, c.type, c.size), c.text) << c.why;
}

TEST(VrmlText, ColorToRgbTakesRedFromTheLowByte)
{
    double r = -1, g = -1, b = -1;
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
    std::vector<double> values(40, -3e38);
    values.back() = 9;
    const std::wstring text = CVrmlTextOutput::formatNumberList(values.data(), 40, 4);
    EXPECT_GT(text.size(), 1023u);
    EXPECT_EQ(text.substr(0, 10), L"-300000000");
    EXPECT_EQ(text.substr(text.size() - 7), L" 9.0000");
}

TEST(VrmlText, FormatNumbersKeepsUnwritableValuesOutOfTheFile)
{
    const double values[] = {NAN, INFINITY, -1e300, 1.5};
    EXPECT_EQ(CVrmlTextOutput::formatNumberList(values, 4, 1), L"0.0 0.0 0.0 1.5");
}

TEST_F(TextFile, WritesLinesAsUtf8WithTheIndentSetting)
{
    preferences().setIndentType(LumoraPreferences::kIndentSpaces);
    preferences().setIndentSize(2);
    out.line(2, L"description \"M\u00fcnchen \u20ac\"\n");
    out.line(0, L"}\n");
    preferences().setIndentType(LumoraPreferences::kNoIndent);
    out.line(3, std::wstring(L"\U0001F600\n"));
    EXPECT_EQ(contents(), "    description \"M\xC3\xBCnchen \xE2\x82\xAC\"\n}\n\xF0\x9F\x98\x80\n");
    EXPECT_FALSE(out.hasError());
}

TEST_F(TextFile, InvalidCharactersBecomeTheReplacementCharacter)
{
    const wchar_t text[] = {static_cast<wchar_t>(0xD800), L'x', static_cast<wchar_t>(0x110000), 0};
    out.writeText(text);
    EXPECT_EQ(contents(), "\xEF\xBF\xBDx\xEF\xBF\xBD") << "the file stays valid UTF-8";
}

TEST(VrmlTextWithoutFile, WritingIsANoOpAndNoError)
{
    TextOutput out;
    out.writeText(L"x");
    out.writeIndent(3);
    out.line(1, nullptr);
    EXPECT_FALSE(out.hasError());
}

TEST(VrmlTextFailures, AFailedWriteIsRecordedAndWritingGoesOn)
{
    struct FileCase
    {
        const char* why;
        const wchar_t* path;
        DWORD access;
        DWORD code;
    };
    const FileCase cases[] = {
        {.why = "a full disk",
         .path = L"/dev/full",
         .access = GENERIC_WRITE,
         .code = ERROR_DISK_FULL},
        {.why = "a file open for reading only",
         .path = L"/dev/null",
         .access = GENERIC_READ,
         .code = ERROR_INVALID_HANDLE},
    };
    for (const auto& c : cases)
    {
        const HANDLE file =
            CreateFileW(c.path, c.access, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
        {
            ADD_FAILURE() << c.why << ": cannot open the device";
            continue;
        }
        TextOutput out;
        out.setOutputFile(file);
        out.writeText(L"first\n");
        EXPECT_TRUE(out.hasError()) << c.why;
        EXPECT_EQ(out.errorCode(), c.code) << c.why;
        out.writeText(L"second\n"); // tried all the same, and still failing
        EXPECT_TRUE(out.hasError()) << c.why;
        out.clearError();
        EXPECT_FALSE(out.hasError());
        EXPECT_EQ(out.errorCode(), 0u);
        CloseHandle(file);
    }
}

TEST(VrmlTextCapture, AWriterThatReplacesWriteTextSeesTheIndentationToo)
{
    struct Capturing : TextOutput
    {
        void writeText(const wchar_t* text) override { captured += text; }
        std::wstring captured;
    };
    Capturing out;
    const HANDLE file = CreateFileW(L"/dev/null", GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    out.setOutputFile(file);
    const auto saved = preferences().indentType();
    preferences().setIndentType(LumoraPreferences::kIndentTabs);
    const int savedSize = preferences().indentSize();
    preferences().setIndentSize(1);
    out.line(2, L"Shape {\n");
    EXPECT_EQ(out.captured, L"\t\tShape {\n");
    preferences().setIndentType(saved);
    preferences().setIndentSize(savedSize);
    CloseHandle(file);
}

// The checker of the project, when the shared tools are beside the source tree.
fs::path vrmlChecker()
{
    const char* source = std::getenv("LUMORA_SOURCE_DIR");
    if (source == nullptr)
        return {};
    const fs::path checker = fs::path(source) / ".." / "shared" / "tools" / "vrml-check" / "check";
    return fs::exists(checker) ? checker : fs::path();
}

TEST_F(TextFile, HostileNamesTextsAndNumbersStillMakeAFileAStrictParserAccepts)
{
    const fs::path checker = vrmlChecker();
    if (checker.empty())
        GTEST_SKIP() << "missing input: no VRML checker beside the source tree";
    preferences().setIndentType(LumoraPreferences::kIndentSpaces);
    preferences().setIndentSize(1);
    auto id = [](std::wstring name)
    {
        CVrmlTextOutput::makeIdentifier(name);
        return name;
    };
    const int places = 4;
    auto point = [places](double x, double y, double z)
    {
        const double v[] = {x, y, z};
        return CVrmlTextOutput::formatNumberList(v, 3, places) + L"\n";
    };
    out.line(0, L"#VRML V2.0 utf8\n\n");
    out.line(0, L"DEF " + id(L"-model") + L" Transform {\n");
    out.line(1, L"children [\n");
    out.line(2, L"DEF " + id(L"TRUE") + L" Transform {\n");
    out.line(3, L"children [\n");
    out.line(4, L"Anchor {\n");
    out.line(5, L"url \"" + CVrmlTextOutput::escapeQuoted(L"C:\\plans\\") + L"\"\n");
    out.line(5, L"description \"" + CVrmlTextOutput::escapeQuoted(L"the \"big\" hall") + L"\"\n");
    out.line(5, L"children [\n");
    out.line(6, L"DEF " + id(L"3D walls") + L" Transform {\n");
    out.line(7, L"children [\n");
    out.line(8, L"Shape {\n");
    out.line(9, L"geometry IndexedFaceSet {\n");
    out.line(10, L"coord Coordinate {\n");
    out.line(11, L"point [\n");
    out.line(12, point(NAN, 1e300, 0));
    out.line(12, point(1, 0, -INFINITY));
    out.line(12, point(0, 1, 0));
    out.line(11, L"]\n");
    out.line(10, L"}\n");
    out.line(10, L"coordIndex [\n");
    out.line(11, L"0 1 2 -1\n");
    out.line(10, L"]\n");
    out.line(10, L"solid FALSE\n");
    out.line(9, L"}\n");
    out.line(8, L"}\n");
    for (int level = 7; level >= 0; --level)
        out.line(level, level % 2 == 1 ? L"]\n" : L"}\n");
    ASSERT_FALSE(out.hasError());

    const std::string command =
        checker.string() + " --strict " + path().string() + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "vrml-check --strict rejected:\n"
                                                               << contents();
}
