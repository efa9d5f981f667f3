/*
 * Checks parseExportArguments on argument lists built in memory, without opening a drawing. A
 * table pairs argument lists with the exact error text expected, and two further tests look at the
 * values kept in the result. The texts are compared whole, so rewording a message in the parser
 * means changing the table as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/ExportArguments.h"

namespace
{
// One command line and its outcome; the error text decides both whether a result is expected and
// what the message must be.
struct ArgumentCase
{
    // Printed when a check fails, to tell which row it was.
    const char* why;
    std::vector<const char*> argv;
    std::string error; // empty: accepted
};

// The lists start with the first argument after "export". The handle rows mark the limits: 16
// digits of F pass, 17 digits do not fit 64 bits, and 0 is well formed but null.
const ArgumentCase kArgumentCases[] = {
    {.why = "a drawing alone", .argv = {"a.dxf"}, .error = ""},
    {.why = "every option",
     .argv = {"a.dxf", "-o", "b.wrl", "--handle", "1f", "--layer", "W*", "--model-name", "M",
              "--scene", "stair", "-q"},
     .error = ""},
    {.why = "options before the drawing", .argv = {"--quiet", "a.dxf"}, .error = ""},
    {.why = "no drawing", .argv = {"-q"}, .error = "no drawing given"},
    {.why = "two drawings", .argv = {"a.dxf", "b.dxf"}, .error = "unexpected argument 'b.dxf'"},
    {.why = "unknown option", .argv = {"a.dxf", "--out"}, .error = "unknown option '--out'"},
    {.why = "option at the end without its value",
     .argv = {"a.dxf", "--layer"},
     .error = "missing value after '--layer'"},
    {.why = "an empty value", .argv = {"a.dxf", "-o", ""}, .error = "empty value after '-o'"},
    {.why = "a handle with a prefix",
     .argv = {"a.dxf", "--handle", "0x1F"},
     .error = "not a handle (1 to 16 hexadecimal digits, not 0): '0x1F'"},
    {.why = "the null handle",
     .argv = {"a.dxf", "--handle", "0"},
     .error = "not a handle (1 to 16 hexadecimal digits, not 0): '0'"},
    {.why = "a handle beyond 64 bits",
     .argv = {"a.dxf", "--handle", "12345678901234567"},
     .error = "not a handle (1 to 16 hexadecimal digits, not 0): '12345678901234567'"},
    {.why = "the largest handle", .argv = {"a.dxf", "--handle", "FFFFFFFFFFFFFFFF"}, .error = ""},
    {.why = "a space of its own",
     .argv = {"a.dxf", "--space", "layout1"},
     .error = "unknown space (model or paper): 'layout1'"},
    {.why = "a space named in capitals",
     .argv = {"a.dxf", "--space", "MODEL"},
     .error = "unknown space (model or paper): 'MODEL'"},
    {.why = "an unknown scene",
     .argv = {"a.dxf", "--scene", "tower"},
     .error = "unknown scene (only 'stair' is known): 'tower'"},
};
} // namespace

TEST(ExportArguments, AcceptedAndRefused)
{
    for (const ArgumentCase& c : kArgumentCases)
    {
        // Fresh for each row, since the parser leaves the string alone on success and an old
        // message would then fail the next accepted row.
        std::string error;
        const auto parsed =
            parseExportArguments(static_cast<int>(c.argv.size()), c.argv.data(), error);
        EXPECT_EQ(parsed.has_value(), c.error.empty()) << c.why;
        // Also checks the accepted rows, where the error must still be empty.
        EXPECT_EQ(error, c.error) << c.why;
    }
}

TEST(ExportArguments, ValuesAreKeptInOrder)
{
    // Handles and layers are given twice to show that repeats add up in order. The umlauts check
    // the conversion to wide text, for the drawing as well as for the model name.
    const char* argv[] = {"Ü.dxf", "--handle", "1f", "--handle",     "A0",    "--layer",
                          "a",     "--layer",  "b",  "--model-name", "Haus Ü"};
    std::string error;
    // The count must match the array above, which has 11 entries; a smaller number would silently
    // leave out the last ones.
    const auto parsed = parseExportArguments(11, argv, error);
    // Ends the test here on failure, as the lines below dereference the result.
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->drawing, L"\u00dc.dxf");
    // The first handle is typed as 1f and expected as 1F, because the parser stores the text of
    // the parsed handle.
    EXPECT_EQ(parsed->handles, (std::vector<std::wstring>{L"1F", L"A0"}))
        << "as the host writes them";
    EXPECT_EQ(parsed->layers, (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_EQ(parsed->modelName, L"Haus \u00dc");
    EXPECT_FALSE(parsed->stairScene);
    EXPECT_TRUE(parsed->output.empty()) << "no -o: the default target";
    EXPECT_EQ(parsed->space, ExportArguments::Space::kCurrent) << "no --space: the current one";
}

TEST(ExportArguments, TheSpaceToExport)
{
    // Covers the two accepted words; the refused ones, MODEL among them, are rows of the table
    // above.
    for (const auto& [text, space] : {std::pair{"model", ExportArguments::Space::kModel},
                                      std::pair{"paper", ExportArguments::Space::kPaper}})
    {
        const char* argv[] = {"a.dxf", "--space", text};
        std::string error;
        const auto parsed = parseExportArguments(3, argv, error);
        ASSERT_TRUE(parsed) << error;
        EXPECT_EQ(parsed->space, space) << text;
    }
}
