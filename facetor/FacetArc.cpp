#include "facetor/FacetArc.h"

#include <algorithm>
#include <cmath>

namespace
{
// The angle one chord may span: a chord of angle a strays r(1 - cos(a/2)) from its arc.
const double kMaxChordAngle = 2.0 * std::acos(1.0 - kRelativeChordTolerance);
} // namespace

int arcSegmentCount(double sweepRadians)
{
    const double sweep = std::fabs(sweepRadians);
    if (!std::isfinite(sweep))
        return 1;
    // Clamped before converting, so that no sweep can overflow the integer; the tiny allowance
    // keeps a sweep of an exact number of chord angles from getting one more through rounding.
    const double chords = std::ceil(sweep / kMaxChordAngle - 1e-9);
    return static_cast<int>(std::clamp(chords, 1.0, static_cast<double>(kMaxArcSegments)));
}

std::vector<double> arcAngles(double startRadians, double sweepRadians)
{
    const int count = arcSegmentCount(sweepRadians);
    std::vector<double> angles;
    angles.reserve(static_cast<std::size_t>(count) + 1);
    for (int i = 0; i <= count; ++i)
        angles.push_back(startRadians + sweepRadians * i / count);
    return angles;
}

void appendBulgeSegment(const AcGePoint2d& from, const AcGePoint2d& to, double bulge,
                        std::vector<AcGePoint2d>& points)
{
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double chord = std::hypot(dx, dy);
    if (bulge != 0.0 && std::isfinite(bulge) && chord > 0.0 && std::isfinite(chord))
    {
        // The included angle is 4·atan(bulge); the centre lies on the chord's perpendicular
        // bisector, to the left of the chord for a counter-clockwise arc of less than half a turn.
        const double included = 4.0 * std::atan(bulge);
        const double apothem = (chord / 2.0) / std::tan(included / 2.0);
        const double centerX = (from.x + to.x) / 2.0 - apothem * dy / chord;
        const double centerY = (from.y + to.y) / 2.0 + apothem * dx / chord;
        const double radius = std::hypot(from.x - centerX, from.y - centerY);
        const std::vector<double> angles =
            arcAngles(std::atan2(from.y - centerY, from.x - centerX), included);
        for (std::size_t i = 1; i + 1 < angles.size(); ++i)
            points.emplace_back(centerX + radius * std::cos(angles[i]),
                                centerY + radius * std::sin(angles[i]));
    }
    points.push_back(to);
}
