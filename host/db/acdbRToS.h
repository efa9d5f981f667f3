#pragma once
#include <cstddef>

// The host's conversion of a real number to text.
//
// Only the decimal mode (unit 2) exists: fixed-point notation, "." as the decimal point whatever
// the locale, exactly `precision` digits after the point (no point for 0), a leading "-" for a
// negative value, never an exponent, correctly rounded (ties to even). A value that rounds to zero
// prints without a minus. `precision` is limited to 0..16. No zero suppression is applied.
//
// Writes at most `textSize` wide characters including the terminator. Returns RTNORM, or
// RTERROR with an empty text (when textSize > 0) for another unit, a value that is not finite,
// or a buffer that is too small. 330 characters hold any finite value.
int acdbRToS(double value, int unit, int precision, wchar_t* text, std::size_t textSize);

template <std::size_t N> int acdbRToS(double value, int unit, int precision, wchar_t (&text)[N])
{
    return acdbRToS(value, unit, precision, text, N);
}

// Room for the text of any finite value in decimal mode, terminator included.
inline constexpr std::size_t kRToSBufferSize = 330;
