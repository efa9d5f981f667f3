#pragma once
#include <cstdint>

#include "host/rx/Adesk.h"

// The palette colour (1 to 255) nearest to a true colour as group 420 holds it (0x00RRGGBB), by
// the distance in RGB space to the host's palette (acedGetRGB); the lowest index wins a tie, so
// that a colour that is a palette colour gets the index the palette lists it under first.
Adesk::UInt16 dxfNearestColorIndex(std::uint32_t rgb);
