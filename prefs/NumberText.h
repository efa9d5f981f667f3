#pragma once
#include <string>

// Number <-> text conversions of the module. They always use "." as the decimal point, whatever
// the user's regional settings.

// Parses like the C library's atof: leading white space is skipped and the longest numeric prefix
// converted; text without one (or null) gives 0.
double parseDecimal(const wchar_t* text);

// printf "%.*g": `significantDigits` significant digits, trailing zeros dropped.
std::wstring formatSignificant(double value, int significantDigits);
