#pragma once
#include "host/win/WinTypes.h"

// Host-internal: the RGB value of a colour index in the standard 256-colour palette, red in the
// low byte (RGB(r, g, b)). Indices 1-9 are the named colours (1 red, 2 yellow, 3 green, 4 cyan,
// 5 blue, 6 magenta, 7 white, 8 and 9 greys), 10-249 the colour wheel of 24 hues with five shades
// each, full and half saturation, and 250-255 six greys up to white. Index 0 and every index
// outside 0..255 (ByLayer 256, negative indices of layers that are off) give black. The drawing
// reader matches true colours against it and the editor hands it out (acedGetRGB).
COLORREF acCmPaletteColor(int colorIndex);
