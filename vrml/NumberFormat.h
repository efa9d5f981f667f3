#pragma once
#include <cstddef>

// The number text of every VRML file: fixed-point, "." as the decimal point whatever the locale,
// exactly `decimalPlaces` digits after the point (none and no point for 0), a leading "-" for
// negative values, never an exponent, correctly rounded (ties to even) from the exact binary
// value. A value that rounds to zero prints without a minus. The bytes are those of the host's
// acdbRToS in decimal mode.
//
// Values a VRML file cannot hold: its float fields are single precision, and parsers reject
// "nan", "inf" and numbers beyond the float range alike (a full 1e300 is refused as overflow). The
// one rule for every writer: a value for which isWritable() is false is written as 0. The writer's
// primitives (CVrmlTextOutput::formatNumbers, appendNumber) apply it; a caller that wants to warn
// checks isWritable() on its values itself. formatFixed() below is the plain conversion: it prints
// every finite value in full, as the host's acdbRToS does, and writes 0 only for a value that is
// not finite, reporting that it did.

// The largest magnitude a VRML float field takes (the largest single-precision value).
inline constexpr double kMaxWritableMagnitude = 3.4028234663852886e38;

// Digits after the point are clamped to 0..kMaxDecimalPlaces, the range the settings accept.
inline constexpr int kMaxDecimalPlaces = 16;

// The longest text formatFixed() writes, without a terminator: a minus, the 309 integer digits
// of the largest double, the point and kMaxDecimalPlaces digits.
inline constexpr std::size_t kMaxFixedLength = 1 + 309 + 1 + kMaxDecimalPlaces;

// True for a value a VRML file can hold as itself: finite, magnitude at most
// kMaxWritableMagnitude.
bool isWritable(double value);

// `decimalPlaces` limited to 0..kMaxDecimalPlaces.
int clampDecimalPlaces(int decimalPlaces);

struct FixedText
{
    // One past the last character written; null when [first, last) was too small (its contents
    // are then unspecified). Room for kMaxFixedLength characters always suffices.
    char* end;
    // The value was not finite and 0 was written in its place.
    bool substituted;
};

// Writes the text of `value` into [first, last) without a terminator. No allocation.
FixedText formatFixed(double value, int decimalPlaces, char* first, char* last);
