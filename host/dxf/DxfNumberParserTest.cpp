/*
 * Pins down what the DXF number parsers return for well-formed, sloppy and hopeless input. Doubles
 * and integers run through tables whose rows give a text with the exact value and status expected,
 * and a mismatch prints the row's reason. A seeded random run then holds parseDxfDouble to the bit
 * patterns of std::from_chars, and handles and hex chunks are checked one by one. A new leniency
 * belongs in a table together with its status, since callers tell clean, repaired and invalid
 * input apart by it.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <random>
#include <string>

#include "host/dxf/DxfNumberParser.h"

namespace
{
constexpr auto kOk = DxfParseStatus::kOk;
constexpr auto kRepaired = DxfParseStatus::kRepaired;
constexpr auto kInvalid = DxfParseStatus::kInvalid;

struct DoubleCase
{
    const char* why;
    const char* text;
    // Compared with ==, without a tolerance. An invalid text must still give zero here, not the
    // part read before the fault.
    double value;
    DxfParseStatus status;
};
const DoubleCase kDoubleCases[] = {
    {.why = "plain", .text = "1.25", .value = 1.25, .status = kOk},
    {.why = "padded as R12 writers do", .text = "   -80.625 ", .value = -80.625, .status = kOk},
    {.why = "exponent", .text = "1.5E+003", .value = 1500, .status = kOk},
    {.why = "bare leading point", .text = ".5", .value = 0.5, .status = kOk},
    {.why = "negative bare point", .text = "-.5", .value = -0.5, .status = kOk},
    {.why = "trailing point", .text = "7.", .value = 7, .status = kOk},
    {.why = "leading plus", .text = "+2.5", .value = 2.5, .status = kRepaired},
    {.why = "trailing junk", .text = "3.5mm", .value = 3.5, .status = kRepaired},
    {.why = "decimal comma keeps the integer part", .text = "1,5", .value = 1, .status = kRepaired},
    {.why = "underflow is zero", .text = "1e-400", .value = 0, .status = kRepaired},
    {.why = "overflow", .text = "1e400", .value = 0, .status = kInvalid},
    {.why = "not a number", .text = "abc", .value = 0, .status = kInvalid},
    {.why = "empty", .text = "", .value = 0, .status = kInvalid},
    {.why = "blank", .text = "   ", .value = 0, .status = kInvalid},
    {.why = "infinity is no coordinate", .text = "inf", .value = 0, .status = kInvalid},
    {.why = "NaN is no coordinate", .text = "nan", .value = 0, .status = kInvalid},
    {.why = "lone sign", .text = "-", .value = 0, .status = kInvalid},
};

TEST(DxfNumberParser, Doubles)
{
    for (const DoubleCase& c : kDoubleCases)
    {
        const DxfParsed<double> parsed = parseDxfDouble(c.text);
        EXPECT_EQ(parsed.value, c.value) << c.why;
        EXPECT_EQ(parsed.status, c.status) << c.why;
    }
}

// Short decimals take a shortcut past from_chars; it must round exactly as from_chars does.
TEST(DxfNumberParser, ShortDecimalsRoundAsFromChars)
{
    // The fixed seed makes a failure repeatable: the same 200000 texts come up in each run.
    std::mt19937_64 random(20240611);
    for (int i = 0; i < 200000; ++i)
    {
        std::string text = random() % 2 ? "-" : "";
        const int length = 1 + static_cast<int>(random() % 16);
        // The point stands before digit number `point`. With length 3, point 0 gives ".123" and
        // point 1 gives "1.23"; point 3 is not reached by the loop and gives "123".
        const int point = static_cast<int>(random() % (length + 1));
        for (int k = 0; k < length; ++k)
        {
            if (k == point)
                text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        const DxfParsed<double> parsed = parseDxfDouble(text);
        // Comparing bits also tells -0.0 from 0.0, which == would let pass; a text such as "-0"
        // must keep its sign.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(parsed.value),
                  std::bit_cast<std::uint64_t>(expected))
            << text;
        ASSERT_EQ(parsed.status, DxfParseStatus::kOk) << text;
    }
}

struct IntegerCase
{
    const char* why;
    const char* text;
    std::int64_t value;
    DxfParseStatus status;
};
// The last value that fits and the first that does not stand side by side: 9223372036854775807 is
// read, one more is invalid and gives zero instead of a clamped value.
const IntegerCase kIntegerCases[] = {
    {.why = "padded", .text = "     0", .value = 0, .status = kOk},
    {.why = "negative", .text = "-256", .value = -256, .status = kOk},
    {.why = "int64", .text = "9223372036854775807", .value = INT64_MAX, .status = kOk},
    {.why = "fraction in an integer group", .text = "1.0", .value = 1, .status = kRepaired},
    {.why = "leading plus", .text = "+7", .value = 7, .status = kRepaired},
    {.why = "out of range", .text = "9223372036854775808", .value = 0, .status = kInvalid},
    {.why = "word", .text = "BYLAYER", .value = 0, .status = kInvalid},
};

TEST(DxfNumberParser, Integers)
{
    for (const IntegerCase& c : kIntegerCases)
    {
        const DxfParsed<std::int64_t> parsed = parseDxfInteger(c.text);
        EXPECT_EQ(parsed.value, c.value) << c.why;
        EXPECT_EQ(parsed.status, c.status) << c.why;
    }
}

TEST(DxfNumberParser, HandlesAndHexBytes)
{
    EXPECT_EQ(parseDxfHandle("  2F1A").value, 0x2F1Au);
    // Sixteen digits of four bits fill all 64 bits, so this is the largest handle.
    EXPECT_EQ(parseDxfHandle("FFFFFFFFFFFFFFFF").value, UINT64_MAX);
    EXPECT_FALSE(parseDxfHandle("1FFFFFFFFFFFFFFFF").ok()) << "17 digits overflow";
    EXPECT_FALSE(parseDxfHandle("").ok());
    // Junk after the digits makes a handle invalid, where a double or an integer would be read as
    // repaired.
    EXPECT_FALSE(parseDxfHandle("1G").ok());

    EXPECT_EQ(parseDxfHexBytes("0a1B").value, "\x0A\x1B");
    EXPECT_EQ(parseDxfHexBytes("").status, kOk) << "an empty chunk is no error";
    // "0A" makes the one byte; the "1" left without a partner is dropped.
    const DxfParsed<std::string> odd = parseDxfHexBytes("0A1");
    EXPECT_EQ(odd.value, "\x0A");
    EXPECT_EQ(odd.status, kRepaired);
    EXPECT_EQ(parseDxfHexBytes("zz").status, kInvalid);
}
} // namespace
