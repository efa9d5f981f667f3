/*
 * Builds the meter text from a clamped fraction, with a bar and a percentage field of fixed width,
 * so the length depends on the label alone.
 */
#include "host/ed/ProgressMeterLine.h"

#include <charconv>

std::string progressMeterLine(const std::string& labelUtf8, double fraction)
{
    // Written as a negation because comparisons with NaN are false; NaN thus becomes 0 too.
    if (!(fraction > 0.0))
        fraction = 0.0;
    if (fraction > 1.0)
        fraction = 1.0;
    // Both casts cut off: 0.999 gives 29 cells and 99, so a full bar means finished.
    const int filled = static_cast<int>(fraction * kProgressBarCells);
    const int percent = static_cast<int>(fraction * 100.0);
    std::string line = labelUtf8;
    // A line break or other control character in the label would break the line redrawn in place.
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    if (!line.empty())
        line += ' ';
    line += '[';
    line.append(static_cast<std::size_t>(filled), '#');
    line.append(static_cast<std::size_t>(kProgressBarCells - filled), '-');
    line += "] ";
    char digits[4];
    const auto end = std::to_chars(digits, digits + sizeof digits, percent).ptr;
    // Pads to three places: 50 has two digits and gets one blank.
    line.append(static_cast<std::size_t>(3 - (end - digits)), ' ');
    line.append(digits, end);
    line += '%';
    return line;
}
