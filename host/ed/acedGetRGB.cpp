/*
 * Passes the index on unchecked; acCmPaletteColor handles values outside the palette.
 */
#include "host/ed/acedGetRGB.h"

#include "host/db/AcCmPalette.h"

COLORREF acedGetRGB(int colorIndex)
{
    return acCmPaletteColor(colorIndex);
}
