#include "host/db/AcCmPalette.h"

#include <array>

namespace
{
constexpr COLORREF kNamedColors[10] = {
    RGB(0, 0, 0),   RGB(255, 0, 0),   RGB(255, 255, 0),   RGB(0, 255, 0),     RGB(0, 255, 255),
    RGB(0, 0, 255), RGB(255, 0, 255), RGB(255, 255, 255), RGB(128, 128, 128), RGB(192, 192, 192),
};

constexpr COLORREF kGreys[6] = {
    RGB(51, 51, 51),    RGB(80, 80, 80),    RGB(105, 105, 105),
    RGB(130, 130, 130), RGB(190, 190, 190), RGB(255, 255, 255),
};

// The wheel: index 10 * (h + 1) + s holds hue h * 15 degrees; the shade s picks the value (even s:
// full saturation, odd s: half) from bright to dark. Each channel is the exact HSV value,
// truncated; every term is a multiple of 1/8, so the doubles are exact.
constexpr double kShadeValues[5] = {255.0, 204.0, 153.0, 127.0, 76.0};

// Which level each channel takes in the six sectors of 60 degrees, red to yellow to green to
// cyan to blue to magenta and back to red.
enum Level
{
    kValue,
    kRising,
    kFalling,
    kLowest,
};
constexpr Level kSectors[6][3] = {
    {kValue, kRising, kLowest},  {kFalling, kValue, kLowest}, {kLowest, kValue, kRising},
    {kLowest, kFalling, kValue}, {kRising, kLowest, kValue},  {kValue, kLowest, kFalling},
};

BYTE truncated(double channel)
{
    return static_cast<BYTE>(channel);
}

COLORREF wheelColor(int index)
{
    const int hue = index / 10 - 1; // 0..23, 15 degrees each
    const int shade = index % 10;
    const double value = kShadeValues[shade / 2];
    const double lowest = (shade % 2 == 0) ? 0.0 : value / 2.0;
    const double rise = (value - lowest) * (hue % 4) / 4.0; // a quarter sector per hue step
    const double rising = lowest + rise;
    const double falling = value - rise;
    const double levels[] = {value, rising, falling, lowest};
    const Level* sector = kSectors[hue / 4];
    return RGB(truncated(levels[sector[0]]), truncated(levels[sector[1]]),
               truncated(levels[sector[2]]));
}

std::array<COLORREF, 256> makePalette()
{
    std::array<COLORREF, 256> palette{};
    for (int i = 0; i < 10; ++i)
        palette[i] = kNamedColors[i];
    for (int i = 10; i < 250; ++i)
        palette[i] = wheelColor(i);
    for (int i = 250; i < 256; ++i)
        palette[i] = kGreys[i - 250];
    return palette;
}
} // namespace

COLORREF acCmPaletteColor(int colorIndex)
{
    static const std::array<COLORREF, 256> palette = makePalette();
    if (colorIndex < 0 || colorIndex > 255)
        return 0;
    return palette[static_cast<std::size_t>(colorIndex)];
}
