/*
 * Pins down the exact bytes a line writer produces, the depth it is left with, and the number
 * texts written through it. Bracket and indentation rules run from tables, one new writer per row;
 * the other tests build their own objects, so no state passes between tests. Within a test the
 * order of calls matters, because depth, buffered bytes, decimal places and the count of
 * unwritable values carry over from line to line. Where handing on is tested a collecting sink
 * takes the file's place; elsewhere the text is read from the buffer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "prefs/LumoraPreferences.h"
#include "vrml/CVrmlLineWriter.h"
#include "vrml/CVrmlNumbers.h"
#include "vrml/CVrmlTextOutput.h"

namespace
{
using Utf16 = CVrmlLineWriter::Utf16;

// Keeps what the line writer hands on, and in how many pieces.
struct Collector final : CVrmlLineWriter::Sink
{
    // Copies the bytes, because flush() clears the buffer as soon as this returns.
    void writeBytes(const char* data, std::size_t size) override
    {
        bytes.append(data, size);
        ++pieces;
    }
    std::string bytes;
    int pieces = 0;
};

// One row: the lines written in order with two blanks per level, the whole text expected from
// them, and the depth after the last line.
struct BracketCase
{
    const char* why;
    std::vector<std::string_view> lines;
    std::string text;
    int depth;
};

const BracketCase kBracketCases[] = {
    {.why = "a line ending in { or [ opens a level, one starting with } or ] closes it",
     .lines = {"Shape {", "geometry IndexedFaceSet {", "coord Coordinate {", "point [", "0 0 0",
               "]", "}", "}", "}"},
     .text = "Shape {\n  geometry IndexedFaceSet {\n    coord Coordinate {\n      point [\n"
             "        0 0 0\n      ]\n    }\n  }\n}\n",
     .depth = 0},
    {.why = "brackets inside a line or closed on it change nothing",
     .lines = {"DEF Listroot Transform {", "}", "DEF A TouchSensor { }",
               "texture ImageTexture {url \"x\"}", "skyColor [ 0 0 1, 0 0 1]"},
     .text = "DEF Listroot Transform {\n}\nDEF A TouchSensor { }\ntexture ImageTexture {url "
             "\"x\"}\nskyColor [ 0 0 1, 0 0 1]\n",
     .depth = 0},
    {.why = "a line that closes and opens stands at the outer level and opens again",
     .lines = {"a {", "} b {", "c"},
     .text = "a {\n} b {\n  c\n",
     .depth = 1},
    {.why = "an empty line carries no indentation",
     .lines = {"a [", "", "b"},
     .text = "a [\n\n  b\n",
     .depth = 1},
    {.why = "closing more than was opened is not indented and counts below zero",
     .lines = {"]", "}", "x"},
     .text = "]\n}\nx\n",
     .depth = -2},
};

// One row: the indentation settings, the depth of a line, and the indentation expected before its
// text.
struct IndentCase
{
    const char* why;
    // A plain int, so that a row can also pass a value outside the known types, such as 7.
    int type;
    int size;
    int level;
    std::string text;
};

const IndentCase kIndentCases[] = {
    {.why = "two blanks per level",
     .type = LumoraPreferences::kIndentSpaces,
     .size = 2,
     .level = 3,
     .text = "      "},
    {.why = "one tab per level",
     .type = LumoraPreferences::kIndentTabs,
     .size = 1,
     .level = 3,
     .text = "\t\t\t"},
    {.why = "no indentation whatever the size",
     .type = LumoraPreferences::kNoIndent,
     .size = 4,
     .level = 3,
     .text = ""},
    {.why = "size 0 with tabs",
     .type = LumoraPreferences::kIndentTabs,
     .size = 0,
     .level = 3,
     .text = ""},
    {.why = "a negative size",
     .type = LumoraPreferences::kIndentSpaces,
     .size = -1,
     .level = 2,
     .text = ""},
    {.why = "level 0", .type = LumoraPreferences::kIndentSpaces, .size = 2, .level = 0, .text = ""},
    {.why = "a negative level",
     .type = LumoraPreferences::kIndentSpaces,
     .size = 2,
     .level = -2,
     .text = ""},
    {.why = "an unknown indent type", .type = 7, .size = 2, .level = 2, .text = ""},
    {.why = "a huge size from the registry is capped",
     .type = LumoraPreferences::kIndentSpaces,
     .size = 2147483647,
     .level = 2,
     .text = std::string(2 * CVrmlTextOutput::kMaxIndentSize, ' ')},
    {.why = "deep levels of wide indentation are filled completely",
     .type = LumoraPreferences::kIndentTabs,
     .size = 3,
     .level = 7,
     .text = std::string(21, '\t')},
};
} // namespace

TEST(VrmlLineWriter, DepthFollowsTheBrackets)
{
    for (const BracketCase& c : kBracketCases)
    {
        CVrmlLineWriter out;
        out.setIndentation(' ', 2);
        // Text pieces are not plain, so each of these lines goes through the bracket check. For "}
        // b {" at depth 1 the depth drops to 0, the line moves out to that level, and the depth
        // rises to 1 again.
        for (const std::string_view text : c.lines)
            out.line(text);
        EXPECT_EQ(out.bytes(), c.text) << c.why;
        EXPECT_EQ(out.depth(), c.depth) << c.why;
    }
}

TEST(VrmlLineWriter, IndentationOfTheSettings)
{
    for (const IndentCase& c : kIndentCases)
    {
        CVrmlLineWriter out;
        CVrmlTextOutput::setIndentation(out, c.type, c.size);
        out.setDepth(c.level);
        out.line("x");
        EXPECT_EQ(out.bytes(), c.text + "x\n") << c.why;
        // clear() drops the bytes but keeps the settings, so the same row now checks
        // appendIndentation(), which has its own fill loop. With 21 tabs both loops store 24
        // bytes, and the three too many must not show.
        out.clear();
        out.appendIndentation(c.level);
        EXPECT_EQ(out.bytes(), c.text) << c.why << " (writeIndent)";
    }
}

TEST(VrmlLineWriter, MarginLinesAreNotIndentedButTheirBracketsCount)
{
    CVrmlLineWriter out;
    out.setIndentation('\t', 1);
    out.setDepth(2);
    out.line("DEF Default Viewpoint {");
    out.line("position 0 0 10");
    // Closes the level opened above, from 3 back to 2, though the line itself has no indentation
    // to be moved out of.
    out.lineAtMargin("}");
    // No pieces at all: two tabs are stored first, then the line feed overwrites them at the start
    // of the line.
    out.line();
    out.lineAtMargin("# note");
    EXPECT_EQ(out.bytes(), "\t\tDEF Default Viewpoint {\n\t\t\tposition 0 0 10\n}\n\n# note\n");
    EXPECT_EQ(out.depth(), 2);
}

TEST(VrmlLineWriter, PiecesAreWrittenInPlaceOneAfterTheOther)
{
    CVrmlLineWriter out;
    out.setIndentation(' ', 1);
    out.setDepth(1);
    // The three characters outside ASCII take two, three and four bytes in UTF-8.
    out.line("description \"", Utf16{L"M\u00fcnchen \u20ac \U0001F600"}, "\"");
    out.line("# ", 42, " and ", -7);
    // A lone surrogate and the first value past U+10FFFF, with a valid letter between them to show
    // that encoding goes on after a bad unit. The closing 0 ends the view made from the array.
    const wchar_t invalid[] = {static_cast<wchar_t>(0xD800), L'x', static_cast<wchar_t>(0x110000),
                               0};
    out.line(Utf16{invalid});
    out.append("raw", Utf16{L"\u00e9"});
    EXPECT_EQ(out.bytes(), " description \"M\xC3\xBCnchen \xE2\x82\xAC \xF0\x9F\x98\x80\"\n"
                           " # 42 and -7\n"
                           " \xEF\xBF\xBDx\xEF\xBF\xBD\n"
                           "raw\xC3\xA9")
        << "UTF-8 throughout; a unit that is no code point becomes U+FFFD; append adds nothing";
    EXPECT_EQ(out.depth(), 1);
}

TEST(VrmlLineWriter, FullBuffersGoToTheSinkInOrderAndNothingIsLost)
{
    Collector sink;
    CVrmlLineWriter out(&sink);
    out.setIndentation(' ', 4);
    std::string expected;
    // Three times the threshold in a single line: the buffer has to grow for it, and the line is
    // handed on whole.
    const std::string longText(3 * CVrmlLineWriter::kFlushThreshold, 'a');
    out.line("children [");
    expected += "children [\n";
    for (int i = 0; i < 20000; ++i)
    {
        out.line(i, " ", i + 1, " -1");
        expected += "    " + std::to_string(i) + " " + std::to_string(i + 1) + " -1\n";
    }
    out.line(longText);
    expected += "    " + longText + "\n";
    out.line("]");
    expected += "]\n";
    EXPECT_GT(sink.pieces, 1) << "handed on while writing";
    // The long line emptied the buffer when it was committed, so only "]" and its line feed should
    // be left.
    EXPECT_LT(out.bytes().size(), CVrmlLineWriter::kFlushThreshold);
    out.flush();
    EXPECT_TRUE(out.bytes().empty());
    EXPECT_EQ(sink.bytes, expected);
}

TEST(VrmlLineWriter, WithoutASinkTheTextStaysForItsOwnerToCopy)
{
    CVrmlLineWriter node;
    node.setIndentation(' ', 2);
    node.setDepth(3);
    for (int i = 0; i < 10000; ++i)
        node.line("0 1 2 -1");
    // Without a sink this must change nothing, although the text is well past the threshold.
    node.flush();
    // Six blanks, eight characters and the line feed make 15 bytes a line.
    EXPECT_EQ(node.bytes().size(), 10000u * 15) << "nothing handed on, nothing lost";

    Collector sink;
    CVrmlLineWriter file(&sink);
    file.line("children [");
    file.appendBytes(node.bytes());
    file.flush();
    // "children [" and its line feed are the 11 bytes in front of the copy.
    EXPECT_EQ(sink.bytes.size(), 11 + node.bytes().size());
    EXPECT_EQ(file.depth(), 1) << "copied bytes do not count as lines";
}

TEST(VrmlNumbers, ValuesAFileCannotHoldAreZeroAndCounted)
{
    CVrmlNumbers numbers;
    numbers.setDecimalPlaces(2);
    CVrmlLineWriter out;
    // The NaN is in z, so exchanging Y and Z moves its zero to the middle: (1, 0, -2).
    const AcGePoint3d point(1, 2, NAN);
    out.line(numbers.value(2.5), " ", numbers.value(INFINITY), " ", numbers.unit(7), " ",
             numbers.unit(-1e300));
    out.line(numbers.point(point, false));
    out.line(numbers.point(point, true));
    EXPECT_EQ(out.bytes(), "2.50 0.00 1.00 0.00\n1.00 2.00 0.00\n1.00 0.00 -2.00\n")
        << "a unit value is clamped to 0..1; with Y and Z exchanged a point is (x, z, -y)";
    // The count adds up over all three lines; the NaN coordinate is met in two of them.
    EXPECT_EQ(numbers.unwritableCount(), 4u);
}

TEST(VrmlNumbers, KeptCoordinateTextsFollowTheDecimalPlaces)
{
    CVrmlNumbers numbers;
    CVrmlLineWriter out;
    // 1e20 is beyond the range of a 64-bit integer, so its digits cannot come from a conversion to
    // one.
    const AcGePoint3d point(0.125, -3, 1e20);
    // Returns to 3 after 0, so a text kept from another setting would show up in the third line.
    for (const int places : {3, 0, 3, 1})
    {
        numbers.setDecimalPlaces(places);
        out.line(numbers.point(point, false));
    }
    EXPECT_EQ(out.bytes(), "0.125 -3.000 100000000000000000000.000\n"
                           "0 -3 100000000000000000000\n"
                           "0.125 -3.000 100000000000000000000.000\n"
                           "0.1 -3.0 100000000000000000000.0\n");
}

TEST(VrmlNumbers, DirectionsKeepFourPlacesAndColoursAreFractionsOfTheirBytes)
{
    CVrmlNumbers numbers;
    numbers.setDecimalPlaces(0);
    CVrmlLineWriter out;
    // Zero decimal places are set, yet both directions must still show four. The NaN angle becomes
    // 0.0000.
    out.line(numbers.direction(1.5707963267948966), " ", numbers.direction(0, 0, 1, NAN));
    // The lowest byte is red: 0xFF gives 1, while 0x66 and 0x33 give 0.4 and 0.2, which round to 0
    // without decimals.
    out.line(numbers.color(0x013366FF));
    EXPECT_EQ(out.bytes(), "1.5708 0.0000 0.0000 1.0000 0.0000\n1 0 0\n")
        << "the top byte is no colour";
    numbers.setDecimalPlaces(6);
    out.clear();
    // The same colour without the top byte, now with enough places to show 102/255 and 51/255 as
    // 0.4 and 0.2.
    out.line(numbers.color(0x3366FF));
    EXPECT_EQ(out.bytes(), "1.000000 0.400000 0.200000\n");
    EXPECT_EQ(numbers.unwritableCount(), 0u) << "directions and colours are not counted";
}

TEST(VrmlLineWriter, PlainPiecesEndTheirLineAsAnyOther)
{
    CVrmlNumbers numbers;
    numbers.setDecimalPlaces(1);
    CVrmlLineWriter out;
    out.setIndentation(' ', 1);
    out.line("point [");
    const AcGePoint3d point(1, -2, 3);
    out.line(numbers.point(point, false));
    // The literal blank is not a plain piece, so this line takes the path with the bracket check
    // and must come out indented and ended like the point above. -0.25 lies exactly between two
    // texts and is expected as -0.2.
    out.line(numbers.value(-0.25), " ", numbers.value(4));
    out.line("]");
    EXPECT_EQ(out.bytes(), "point [\n 1.0 -2.0 3.0\n -0.2 4.0\n]\n");
    // The "]" brought the depth back, so the number lines in between left it unchanged.
    EXPECT_EQ(out.depth(), 0);
}
