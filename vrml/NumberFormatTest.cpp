/*
 * Compares the output of formatFixed with three references: a table of hand-picked texts, the C
 * library's "%.*f" and the host's acdbRToS. The helpers fixed, printfFixed and hostFixed each turn
 * one conversion into a std::string, so the tests compare plain text. The table pins the rounding
 * and sign rules by name, while the random comparison at the end sweeps value ranges and decimal
 * places that no table could cover. isWritable is tested apart, because formatFixed also prints
 * finite values that a VRML float cannot hold.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "host/db/AdsCodes.h"
#include "host/db/acdbRToS.h"
#include "vrml/NumberFormat.h"

namespace
{
std::string fixed(double value, int places)
{
    // No terminator is written, so the string is built from the range up to text.end. A null end
    // becomes a marker that no number text can equal.
    char buffer[kMaxFixedLength];
    const FixedText text = formatFixed(value, places, buffer, buffer + sizeof buffer);
    return text.end ? std::string(buffer, text.end) : std::string("<too small>");
}

// The C library's text, the zero sign dropped: what the files always carried, without "-0.00".
std::string printfFixed(double value, int places)
{
    // The longest text is 327 characters plus the terminator, so snprintf never truncates here.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", places, value);
    std::string s(buffer);
    // The search starts after the minus: "-0.00" has nothing but zeros and points left and loses
    // its sign, while "-0.01" stops at the 1 and keeps it.
    if (s[0] == '-' && s.find_first_not_of("0.", 1) == std::string::npos)
        s.erase(0, 1);
    return s;
}

std::string hostFixed(double value, int places)
{
    wchar_t text[kRToSBufferSize];
    if (acdbRToS(value, 2, places, text) != RTNORM)
        return "<error>";
    std::string narrow;
    for (const wchar_t* c = text; *c; ++c)
        narrow += static_cast<char>(*c);
    return narrow;
}

struct FixedCase
{
    const char* why;
    double value;
    int places;
    const char* text;
};

// Traced through the scaling: 9.9996 at 3 places is 9999.6, rounds to 10000 and prints as
// "10.000"; 1.005 is stored slightly below its decimal value, so it scales to just under 100.5 and
// gives "1.00". 1844674407370955 at 4 places scales to 18446744073709550000, which still fits in
// 64 bits but has too many digits for the short writer. 2^64 and 1e21 have binary exponents above
// 11 and go to std::to_chars.
const FixedCase kFixedCases[] = {
    {.why = "whole number", .value = 1, .places = 2, .text = "1.00"},
    {.why = "half", .value = 2.5, .places = 2, .text = "2.50"},
    {.why = "negative", .value = -3, .places = 2, .text = "-3.00"},
    {.why = "no decimals, no point", .value = 12.4, .places = 0, .text = "12"},
    {.why = "rounding up carries into the integer part",
     .value = 9.9996,
     .places = 3,
     .text = "10.000"},
    {.why = "a tie goes to the even digit", .value = 0.125, .places = 2, .text = "0.12"},
    {.why = "a tie goes to the even digit, upwards", .value = 0.375, .places = 2, .text = "0.38"},
    {.why = "the exact binary value decides, not the decimal one",
     .value = 1.005,
     .places = 2,
     .text = "1.00"},
    {.why = "negative zero prints without sign", .value = -0.0, .places = 4, .text = "0.0000"},
    {.why = "a tiny negative value rounds to a zero without sign",
     .value = -0.00004,
     .places = 4,
     .text = "0.0000"},
    {.why = "just beyond half a unit keeps its sign",
     .value = -0.00006,
     .places = 4,
     .text = "-0.0001"},
    {.why = "the smallest subnormal is zero",
     .value = 4.9e-324,
     .places = 16,
     .text = "0.0000000000000000"},
    {.why = "all sixteen digits", .value = 0.1, .places = 16, .text = "0.1000000000000000"},
    {.why = "digits beyond sixteen are not printed",
     .value = 0.5,
     .places = 99,
     .text = "0.5000000000000000"},
    {.why = "negative places count as none", .value = 7.5, .places = -2, .text = "8"},
    {.why = "2^64 leaves the 64-bit path",
     .value = 18446744073709551616.0,
     .places = 1,
     .text = "18446744073709551616.0"},
    {.why = "just below 2^64 after scaling",
     .value = 1844674407370955.0,
     .places = 4,
     .text = "1844674407370955.0000"},
    {.why = "1e21 in full, never an exponent",
     .value = 1e21,
     .places = 0,
     .text = "1000000000000000000000"},
};
} // namespace

TEST(NumberFormat, ExactTexts)
{
    for (const auto& c : kFixedCases)
        EXPECT_EQ(fixed(c.value, c.places), c.text) << c.why;
}

TEST(NumberFormat, HugeValuesPrintInFullWithinTheAdvertisedRoom)
{
    const std::string text = fixed(1e300, 4);
    // 1e300 has 301 integer digits, followed by the point and four decimals.
    EXPECT_EQ(text.size(), 301u + 5u);
    EXPECT_EQ(text.substr(0, 5), "10000");
    EXPECT_EQ(text.substr(text.size() - 5), ".0000");
    EXPECT_EQ(fixed(-DBL_MAX, kMaxDecimalPlaces).size(), kMaxFixedLength);

    // 123456.75 needs six digits, the point and two decimals, one more than the buffer holds;
    // 12345.75 fills it exactly. With no spare room, the second text also exercises the
    // exact-length copies instead of the 16-byte ones.
    char small[8];
    EXPECT_EQ(formatFixed(123456.75, 2, small, small + sizeof small).end, nullptr)
        << "9 characters do not fit 8";
    EXPECT_NE(formatFixed(12345.75, 2, small, small + sizeof small).end, nullptr) << "8 do";
}

TEST(NumberFormat, NonFiniteValuesAreWrittenAsZeroAndReported)
{
    // The negative inputs matter: the value is replaced by 0.0 before its sign is read, so no
    // minus may survive.
    for (const double v : {NAN, -NAN, INFINITY, -INFINITY})
    {
        char buffer[kMaxFixedLength];
        const FixedText text = formatFixed(v, 3, buffer, buffer + sizeof buffer);
        EXPECT_TRUE(text.substituted) << v;
        EXPECT_EQ(std::string(buffer, text.end), "0.000") << v;
    }
    char buffer[kMaxFixedLength];
    EXPECT_FALSE(formatFixed(DBL_MAX, 0, buffer, buffer + sizeof buffer).substituted)
        << "finite: printed in full";
}

struct WritableCase
{
    const char* why;
    double value;
    bool writable;
};

// The neighbour of FLT_MAX is taken in double precision; the next float up would be infinity and
// would not test the boundary. NaN fails because its comparison with the limit is false.
const WritableCase kWritableCases[] = {
    {.why = "NaN", .value = NAN, .writable = false},
    {.why = "infinity", .value = INFINITY, .writable = false},
    {.why = "minus infinity", .value = -INFINITY, .writable = false},
    {.why = "1e300 overflows a float field: parsers reject it", .value = 1e300, .writable = false},
    {.why = "just beyond the largest float",
     .value = std::nextafter(static_cast<double>(FLT_MAX), HUGE_VAL),
     .writable = false},
    {.why = "the largest float", .value = -FLT_MAX, .writable = true},
    {.why = "the smallest subnormal double reads as 0", .value = DBL_TRUE_MIN, .writable = true},
    {.why = "an ordinary coordinate", .value = -1234.5678, .writable = true},
};

TEST(NumberFormat, WritableValuesAreFiniteAndWithinTheFloatRange)
{
    for (const auto& c : kWritableCases)
        EXPECT_EQ(isWritable(c.value), c.writable) << c.why;
}

TEST(NumberFormat, SameBytesAsTheCLibraryAndTheHostConversion)
{
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937_64 random(20240501);
    std::uniform_int_distribution<int> places(0, kMaxDecimalPlaces);
    std::uniform_real_distribution<double> coordinate(-1e7, 1e7);
    std::uniform_int_distribution<int> binaryDigits(1, 30);
    for (int i = 0; i < 200000; ++i)
    {
        double v = 0;
        switch (i % 4)
        {
        case 0:
            v = coordinate(random);
            break; // drawing coordinates
        case 1:
            // Random bit patterns also produce NaN and infinities, which the isfinite check below
            // skips because formatFixed replaces them with 0.
            v = std::bit_cast<double>(random());
            break; // every exponent
        case 2:    // exact ties: a few binary digits below the point
            // An integer below 2^20 divided by a power of two is exact in a double, so real ties
            // occur: 5 / 2^3 = 0.625 at 2 places must give "0.62".
            v = std::ldexp(static_cast<double>(random() % (1u << 20)), -binaryDigits(random));
            break;
        default:
            v = std::round(coordinate(random) * 1e4) / 1e4;
            break; // values already rounded
        }
        if (!std::isfinite(v))
            continue;
        const int p = places(random);
        const std::string expected = printfFixed(v, p);
        // ASSERT ends the test at the first mismatch instead of reporting thousands, and hexfloat
        // shows the exact bits of the value.
        ASSERT_EQ(fixed(v, p), expected) << "value " << std::hexfloat << v << " places " << p;
        ASSERT_EQ(hostFixed(v, p), expected) << "value " << std::hexfloat << v << " places " << p;
    }
}
