/*
 * Checks the colour palette in two ways: a table of fixed indices with their exact colours, and a
 * sweep over the whole wheel that tests how its shades relate to one another.
 */
#include <gtest/gtest.h>

#include "host/ed/acedGetRGB.h"

namespace
{
struct PaletteCase
{
    const char* why;
    int index;
    COLORREF rgb; // written as 0xBBGGRR
};

// The wheel entries pin down the truncation. Index 45 is hue 3 with shade 5, so the value is 153
// and the lowest level 76.5. The rising channel is 76.5 + 76.5 * 3 / 4 = 133.875, cut to 133
// (0x85), and the lowest is cut to 76 (0x4C).
const PaletteCase kPaletteCases[] = {
    {.why = "1 is red, in the low byte", .index = 1, .rgb = 0x0000FF},
    {.why = "2 is yellow", .index = 2, .rgb = 0x00FFFF},
    {.why = "3 is green", .index = 3, .rgb = 0x00FF00},
    {.why = "4 is cyan", .index = 4, .rgb = 0xFFFF00},
    {.why = "5 is blue, in the third byte", .index = 5, .rgb = 0xFF0000},
    {.why = "6 is magenta", .index = 6, .rgb = 0xFF00FF},
    {.why = "7 is white", .index = 7, .rgb = 0xFFFFFF},
    {.why = "8 is the middle grey", .index = 8, .rgb = 0x808080},
    {.why = "9 is the light grey", .index = 9, .rgb = 0xC0C0C0},
    {.why = "10 starts the wheel at red", .index = 10, .rgb = 0x0000FF},
    {.why = "11 is red at half saturation", .index = 11, .rgb = 0x7F7FFF},
    {.why = "14 is a darker shade", .index = 14, .rgb = 0x000099},
    {.why = "19 is the darkest half-saturated red", .index = 19, .rgb = 0x26264C},
    {.why = "30 is orange: hue 30 degrees", .index = 30, .rgb = 0x007FFF},
    {.why = "44 truncates 114.75", .index = 44, .rgb = 0x007299},
    {.why = "45 truncates two channels", .index = 45, .rgb = 0x4C8599},
    {.why = "50 is yellow again", .index = 50, .rgb = 0x00FFFF},
    {.why = "61 falls from red to green", .index = 61, .rgb = 0x7FFFDF},
    {.why = "140 is sky blue: green falling", .index = 140, .rgb = 0xFFBF00},
    {.why = "170 is blue", .index = 170, .rgb = 0xFF0000},
    {.why = "230 lies between magenta and red", .index = 230, .rgb = 0x7F00FF},
    {.why = "249 closes the wheel", .index = 249, .rgb = 0x2F264C},
    {.why = "250 is the darkest grey", .index = 250, .rgb = 0x333333},
    {.why = "254 is a light grey", .index = 254, .rgb = 0xBEBEBE},
    {.why = "255 is white", .index = 255, .rgb = 0xFFFFFF},
    {.why = "0 (by block) is black", .index = 0, .rgb = 0},
    {.why = "256 (by layer) is outside the table", .index = 256, .rgb = 0},
    {.why = "a negative index (layer off) is outside the table", .index = -1, .rgb = 0},
};
} // namespace

TEST(acedGetRGB, KnownEntriesOfThePalette)
{
    // EXPECT_EQ does not stop the loop, so one run lists all wrong entries, and the index in the
    // message tells them apart.
    for (const auto& c : kPaletteCases)
        EXPECT_EQ(acedGetRGB(c.index), c.rgb) << c.why << " (index " << c.index << ")";
}

TEST(acedGetRGB, WheelShadesGetDarkerAndHueGroupsDiffer)
{
    // Every hue: the full-saturation shades 0, 2, 4, 6, 8 strictly lose brightness, and the
    // half-saturated shade never has a zero channel.
    for (int hue = 0; hue < 24; ++hue)
    {
        // Starts above the largest possible sum, 3 * 255 = 765, so the first shade of a hue has
        // nothing to fail against.
        int previous = 256 * 3;
        for (int shade = 0; shade < 10; shade += 2)
        {
            // Hue 0 with shade 0 is index 10, and hue 23 with shade 8 is 248. Its half-saturated
            // neighbour 249 is the last index of the wheel.
            const COLORREF c = acedGetRGB(10 * (hue + 1) + shade);
            const int sum = GetRValue(c) + GetGValue(c) + GetBValue(c);
            EXPECT_LT(sum, previous) << "index " << 10 * (hue + 1) + shade;
            previous = sum;
            const COLORREF half = acedGetRGB(10 * (hue + 1) + shade + 1);
            // The product is zero as soon as one channel is zero. Its maximum, 255 * 255 * 255,
            // still fits an int.
            EXPECT_NE(GetRValue(half) * GetGValue(half) * GetBValue(half), 0)
                << "index " << 10 * (hue + 1) + shade + 1;
        }
    }
}
