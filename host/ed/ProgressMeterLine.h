#pragma once
#include <string>

// Host-internal: the text of the status bar's meter on a terminal: the label, a bar of
// kProgressBarCells cells with the done part filled, and the whole percentage, such as
// "Exporting [##########----------]  50%". `fraction` is clamped into 0..1 (NaN counts as 0).
// Control characters of the label become blanks.
inline constexpr int kProgressBarCells = 30;
std::string progressMeterLine(const std::string& labelUtf8, double fraction);
