/*
 * Writes numbers straight into the caller's buffer: each function returns the position just past
 * its text, with no terminator, and the next piece goes on from there. A piece's writeTo() leads
 * to writeValue() or writePoint() on the shared object, which changes its count and its table of
 * kept coordinate texts although writeTo() is const; a List touches neither.
 */
#include "vrml/CVrmlNumbers.h"

#include <bit>
#include <cstring>

CVrmlNumbers::CVrmlNumbers() : m_coordinateTexts(kCoordinateTexts) {}

CVrmlNumbers::List CVrmlNumbers::color(unsigned color) const
{
    const auto fraction = [color](int shift)
    { return static_cast<double>((color >> shift) & 0xFF) / 255.0; };
    return {{fraction(0), fraction(8), fraction(16), 0}, 3, m_decimalPlaces};
}

char* CVrmlNumbers::List::writeTo(char* out) const
{
    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
            *out++ = ' ';
        const double value = isWritable(values[i]) ? values[i] : 0.0;
        out = formatFixed(value, decimalPlaces, out, out + kMaxFixedLength).end;
    }
    return out;
}

char* CVrmlNumbers::writeValue(char* out, double value, bool unit)
{
    // Tested before the clamp, because std::clamp would hand a NaN back unchanged.
    if (!isWritable(value))
    {
        ++m_unwritable;
        value = 0.0;
    }
    else if (unit)
        value = std::clamp(value, 0.0, 1.0);
    return formatFixed(value, m_decimalPlaces, out, out + kMaxFixedLength).end;
}

char* CVrmlNumbers::writePoint(char* out, const AcGePoint3d& point, bool flipYZ)
{
    // With flipYZ the point (1, 2, 3) is written as 1 3 -2: a quarter turn about x, not a mirror
    // image.
    const double values[3] = {point.x, flipYZ ? point.z : point.y, flipYZ ? -point.y : point.z};
    for (int i = 0; i < 3; ++i)
    {
        if (i > 0)
            *out++ = ' ';
        if (isWritable(values[i]))
            out = writeCoordinate(out, values[i]);
        else
        {
            ++m_unwritable;
            out = formatFixed(0.0, m_decimalPlaces, out, out + kMaxFixedLength).end;
        }
    }
    return out;
}

char* CVrmlNumbers::writeCoordinate(char* out, double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    // The shift by 55 leaves nine bits, 0 to 511, one for each of the 512 slots; a larger table
    // needs a smaller shift, or its upper slots stay unused.
    const std::size_t slot =
        static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ULL) >> 55) & (kCoordinateTexts - 1);
    CoordinateText& kept = m_coordinateTexts[slot];
    // The length test matters: an empty slot has bits 0 and decimal places 0, which would
    // otherwise match 0.0 at 0 places.
    if (kept.length != 0 && kept.bits == bits && kept.decimalPlaces == m_decimalPlaces)
    {
        // The whole slot is copied: a fixed size is cheaper than the exact one, and the line
        // has room for a full number.
        std::memcpy(out, kept.text, sizeof kept.text);
        return out + kept.length;
    }
    char* end = formatFixed(value, m_decimalPlaces, out, out + kMaxFixedLength).end;
    const auto length = static_cast<std::size_t>(end - out);
    if (length <= sizeof kept.text)
    {
        kept.bits = bits;
        kept.decimalPlaces = m_decimalPlaces;
        kept.length = static_cast<unsigned char>(length);
        std::memcpy(kept.text, out, length);
    }
    return end;
}
