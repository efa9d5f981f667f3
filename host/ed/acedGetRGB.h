#pragma once
#include "host/win/WinTypes.h"

// The RGB value of a host colour index in the standard 256-colour palette (host/db/AcCmPalette.h:
// red in the low byte; index 0 and every index outside 0..255 give black).
COLORREF acedGetRGB(int colorIndex);
