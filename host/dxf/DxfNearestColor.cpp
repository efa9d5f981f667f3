/*
 * Finds the closest palette entry by trying indices 1 to 255 in turn and keeping the smallest
 * squared distance.
 */
#include "host/dxf/DxfNearestColor.h"

#include "host/db/AcCmPalette.h"

Adesk::UInt16 dxfNearestColorIndex(std::uint32_t rgb)
{
    const int red = static_cast<int>(rgb >> 16 & 0xFF);
    const int green = static_cast<int>(rgb >> 8 & 0xFF);
    const int blue = static_cast<int>(rgb & 0xFF);
    Adesk::UInt16 best = 7;
    long bestDistance = -1;
    for (int index = 1; index <= 255; ++index)
    {
        // COLORREF holds red in its lowest byte while `rgb` holds blue there, so the two are
        // unpacked with opposite shifts.
        const COLORREF palette = acCmPaletteColor(index);
        const long dr = static_cast<long>(palette & 0xFF) - red;
        const long dg = static_cast<long>(palette >> 8 & 0xFF) - green;
        const long db = static_cast<long>(palette >> 16 & 0xFF) - blue;
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance)
        {
            bestDistance = distance;
            best = static_cast<Adesk::UInt16>(index);
        }
    }
    return best;
}
