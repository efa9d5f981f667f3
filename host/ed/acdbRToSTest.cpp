/*
 * Tests the decimal text of numbers: rounding, sign and precision limits from a table, then the
 * longest possible result, then the failures. Each call writes into a caller's buffer, so both the
 * return code and the buffer's content are checked.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "host/db/AdsCodes.h"
#include "host/db/acdbRToS.h"

namespace
{
struct RToSCase
{
    const char* why;
    double value;
    int precision;
    const wchar_t* text;
};

const RToSCase kRToSCases[] = {
    {.why = "exactly the digits asked for", .value = 2.5, .precision = 2, .text = L"2.50"},
    {.why = "a negative value", .value = -3.0, .precision = 2, .text = L"-3.00"},
    {.why = "precision 0 has no point", .value = 7.25, .precision = 0, .text = L"7"},
    {.why = "ties round to even", .value = 0.125, .precision = 2, .text = L"0.12"},
    {.why = "the binary value decides: 2.675 is below the tie",
     .value = 2.675,
     .precision = 2,
     .text = L"2.67"},
    {.why = "a tiny negative value rounds to a zero without sign",
     .value = -0.00001,
     .precision = 4,
     .text = L"0.0000"},
    {.why = "negative zero has no sign", .value = -0.0, .precision = 1, .text = L"0.0"},
    {.why = "a negative precision counts as 0", .value = 1.5, .precision = -3, .text = L"2"},
    {.why = "precision stops at 16", .value = 0.1, .precision = 40, .text = L"0.1000000000000000"},
    {.why = "never an exponent", .value = 1e21, .precision = 0, .text = L"1000000000000000000000"},
};
} // namespace

TEST(acdbRToS, DecimalModeTexts)
{
    for (const auto& c : kRToSCases)
    {
        wchar_t text[kRToSBufferSize];
        EXPECT_EQ(acdbRToS(c.value, 2, c.precision, text), RTNORM) << c.why;
        EXPECT_EQ(std::wstring(text), c.text) << c.why;
    }
}

TEST(acdbRToS, TheLargestValueFitsTheAdvertisedBuffer)
{
    wchar_t text[kRToSBufferSize];
    ASSERT_EQ(acdbRToS(-DBL_MAX, 2, 16, text), RTNORM);
    const std::wstring s(text);
    // The sign, the 309 digits before the point, the point and 16 decimals make 327 characters,
    // not counting the terminator.
    EXPECT_EQ(s.size(), 1 + 309 + 1 + 16u);
    EXPECT_EQ(s.substr(0, 5), L"-1797");
}

TEST(acdbRToS, FailuresLeaveAnEmptyText)
{
    // Filled beforehand, so an empty text afterwards proves that the failing call cleared it.
    wchar_t small[4] = L"xyz";
    EXPECT_EQ(acdbRToS(12.5, 2, 2, small), RTERROR) << "12.50 needs 6 characters";
    EXPECT_EQ(small[0], L'\0');

    wchar_t text[kRToSBufferSize] = L"x";
    EXPECT_EQ(acdbRToS(NAN, 2, 2, text), RTERROR);
    EXPECT_EQ(text[0], L'\0');
    EXPECT_EQ(acdbRToS(INFINITY, 2, 2, text), RTERROR);
    EXPECT_EQ(acdbRToS(1.0, 1, 2, text), RTERROR) << "only the decimal unit exists";
    EXPECT_EQ(acdbRToS(1.0, 2, 2, nullptr, 10), RTERROR);
}
