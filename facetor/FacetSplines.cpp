/*
 * Samples splines, fit-point curves and ellipses into points joined by straight chords. Splines
 * and fit-point curves are handled span by span: refine halves a span until its midpoint lies
 * close enough to the chord, and appends only the end of each chord. The caller therefore puts the
 * curve's first point in the list beforehand, and each span continues from the last point. The
 * permitted deviation grows with the size of the input points, so scaling a drawing leaves the
 * chords alike. Ellipses use the fixed angle steps of circular arcs instead.
 */
#include "facetor/FacetSplines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "facetor/FacetArc.h"

namespace
{
constexpr int kMaxDepth = 10;        // at most 1024 chords per knot span
constexpr int kAlwaysSplitDepth = 2; // a span is cut in four at least, so no bend goes unseen

// Evaluates a spline with optional weights. It needs a degree of at least 1 and more control
// points than the degree, which splinePoints checks before building one.
class Spline
{
  public:
    Spline(int degree, const std::vector<double>& knots,
           const std::vector<AcGePoint3d>& controlPoints, const std::vector<double>& weights)
        : m_degree(degree), m_control(controlPoints)
    {
        const std::size_t n = controlPoints.size();
        const std::size_t order = static_cast<std::size_t>(degree) + 1;
        // Knots of the wrong count or out of order are replaced. For degree 3 and 5 control points
        // the substitute is 0, 0, 0, 0, 1, 2, 2, 2, 2, which gives the two spans 0 to 1 and 1 to
        // 2.
        if (knots.size() == n + order && std::is_sorted(knots.begin(), knots.end()))
            m_knots = knots;
        else
        {
            // Clamped and uniform: the curve starts and ends at its end control points.
            for (std::size_t i = 0; i < n + order; ++i)
                m_knots.push_back(i < order ? 0.0
                                  : i >= n  ? static_cast<double>(n - order + 1)
                                            : static_cast<double>(i - order + 1));
        }
        // A weight list of another length is ignored and every control point counts equally.
        m_weights = weights.size() == n ? weights : std::vector<double>(n, 1.0);
    }

    double first() const { return m_knots[static_cast<std::size_t>(m_degree)]; }
    // The non-empty spans [knot i, knot i + 1] of the curve's domain.
    std::vector<std::pair<double, double>> spans() const
    {
        // Repeated knots enclose no length of curve and are skipped, so they add no duplicate
        // points.
        std::vector<std::pair<double, double>> result;
        for (std::size_t i = static_cast<std::size_t>(m_degree); i < m_control.size(); ++i)
            if (m_knots[i + 1] > m_knots[i])
                result.emplace_back(m_knots[i], m_knots[i + 1]);
        return result;
    }

    // de Boor's algorithm in homogeneous coordinates.
    AcGePoint3d at(double t) const
    {
        const std::size_t p = static_cast<std::size_t>(m_degree);
        std::size_t k = p;
        // Finds the span holding t. The search stops at the last span, so the end of the domain is
        // evaluated there rather than past the control points.
        while (k + 1 < m_control.size() && t >= m_knots[k + 1])
            ++k;
        std::vector<std::array<double, 4>> d(p + 1);
        for (std::size_t j = 0; j <= p; ++j)
        {
            const AcGePoint3d& c = m_control[k - p + j];
            const double w = m_weights[k - p + j];
            d[j] = {c.x * w, c.y * w, c.z * w, w};
        }
        // Each round blends neighbouring entries, and j runs downwards so that d[j - 1] still
        // holds the previous round's value. After p rounds the curve point is in d[p].
        for (std::size_t r = 1; r <= p; ++r)
            for (std::size_t j = p; j >= r; --j)
            {
                const double left = m_knots[j + k - p];
                const double right = m_knots[j + 1 + k - r];
                // Coinciding knots would divide by zero; the left neighbour is taken instead.
                const double alpha = right > left ? (t - left) / (right - left) : 0.0;
                for (std::size_t c = 0; c < 4; ++c)
                    d[j][c] = (1.0 - alpha) * d[j - 1][c] + alpha * d[j][c];
            }
        // Dividing by the blended weight returns to ordinary coordinates; a weight of zero is
        // replaced by 1 to avoid the division by zero.
        const double w = d[p][3] != 0.0 ? d[p][3] : 1.0;
        return {d[p][0] / w, d[p][1] / w, d[p][2] / w};
    }

  private:
    int m_degree;
    // Held by reference, so the caller's control points must outlive this object.
    const std::vector<AcGePoint3d>& m_control;
    std::vector<double> m_knots;
    std::vector<double> m_weights;
};

double distanceToChord(const AcGePoint3d& p, const AcGePoint3d& a, const AcGePoint3d& b)
{
    const AcGeVector3d chord = b - a;
    const double length = chord.length();
    // When the ends coincide, as on a piece that returns to its start, there is no chord direction
    // and the distance to that point counts.
    if (!(length > 0.0))
        return (p - a).length();
    // The cross product's length is the chord length times the height above it: for a chord (4, 0,
    // 0) and an offset (2, 3, 0) it is 12, and 12 / 4 gives 3.
    return (p - a).crossProduct(chord).length() / length;
}

template <typename Curve>
void refine(const Curve& curve, double t0, const AcGePoint3d& p0, double t1, const AcGePoint3d& p1,
            double tolerance, int depth, std::vector<AcGePoint3d>& out)
{
    const double tm = (t0 + t1) / 2.0;
    const AcGePoint3d pm = curve(tm);
    // The midpoint of an S-shaped piece can lie on its chord although the curve strays on both
    // sides, hence the unconditional first splits. The depth limit ends the recursion whatever the
    // curve does.
    if (depth < kMaxDepth && (depth < kAlwaysSplitDepth || distanceToChord(pm, p0, p1) > tolerance))
    {
        // The left half goes first to keep the points in curve order. It is also the last use of
        // p0, which may refer to the last element of out and dangle once a push reallocates the
        // list.
        refine(curve, t0, p0, tm, pm, tolerance, depth + 1, out);
        refine(curve, tm, pm, t1, p1, tolerance, depth + 1, out);
        return;
    }
    out.push_back(p1);
}

double boxDiagonal(const std::vector<AcGePoint3d>& points)
{
    AcGePoint3d low = points.front(), high = points.front();
    for (const AcGePoint3d& p : points)
        for (unsigned i = 0; i < 3; ++i)
        {
            low[i] = std::min(low[i], p[i]);
            high[i] = std::max(high[i], p[i]);
        }
    return (high - low).length();
}
} // namespace

std::vector<AcGePoint3d> splinePoints(int degree, const std::vector<double>& knots,
                                      const std::vector<AcGePoint3d>& controlPoints,
                                      const std::vector<double>& weights)
{
    // Too few control points for the degree: they are returned unchanged as a plain polyline,
    // possibly an empty one.
    if (degree < 1 || controlPoints.size() < static_cast<std::size_t>(degree) + 1)
        return controlPoints;
    const Spline spline(degree, knots, controlPoints, weights);
    // For control points filling a box of 30 by 40 the diagonal is 50 and the tolerance 0.1.
    const double tolerance = kRelativeChordTolerance * boxDiagonal(controlPoints);
    const auto curve = [&spline](double t) { return spline.at(t); };
    std::vector<AcGePoint3d> points{spline.at(spline.first())};
    for (const auto& [from, to] : spline.spans())
        refine(curve, from, points.back(), to, spline.at(to), tolerance, 0, points);
    return points;
}

std::vector<AcGePoint3d> fitPointCurve(const std::vector<AcGePoint3d>& fitPoints, bool closed)
{
    const std::size_t n = fitPoints.size();
    if (n < 3)
        return fitPoints;
    const double tolerance = kRelativeChordTolerance * boxDiagonal(fitPoints);
    // The neighbours of the ends: the next point round a closed curve, else the end repeated.
    const auto at = [&](std::ptrdiff_t i)
    {
        // Adding n keeps the index before the first point from going negative: with 4 points, -1
        // becomes 3 and 5 becomes 1.
        if (closed)
            return fitPoints[static_cast<std::size_t>((i + static_cast<std::ptrdiff_t>(n)) %
                                                      static_cast<std::ptrdiff_t>(n))];
        return fitPoints[static_cast<std::size_t>(
            std::clamp<std::ptrdiff_t>(i, 0, static_cast<std::ptrdiff_t>(n) - 1))];
    };
    std::vector<AcGePoint3d> points{fitPoints.front()};
    // A closed curve has one more span, leading from the last point back to the first, so its
    // result ends on the starting point.
    const std::size_t spans = closed ? n : n - 1;
    for (std::size_t i = 0; i < spans; ++i)
    {
        const auto k = static_cast<std::ptrdiff_t>(i);
        const AcGePoint3d p0 = at(k - 1), p1 = at(k), p2 = at(k + 1), p3 = at(k + 2);
        // A Catmull-Rom cubic: it is at p1 for t = 0 and at p2 for t = 1, with the slope at p1
        // being half of p2 - p0. The neighbouring span has the same slope there, so the joints are
        // smooth.
        const auto curve = [&](double t)
        {
            const double t2 = t * t, t3 = t2 * t;
            const auto term = [&](unsigned axis)
            {
                return 0.5 * (2 * p1[axis] + (p2[axis] - p0[axis]) * t +
                              (2 * p0[axis] - 5 * p1[axis] + 4 * p2[axis] - p3[axis]) * t2 +
                              (3 * p1[axis] - p0[axis] - 3 * p2[axis] + p3[axis]) * t3);
            };
            return AcGePoint3d(term(0), term(1), term(2));
        };
        refine(curve, 0.0, p1, 1.0, p2, tolerance, 0, points);
    }
    return points;
}

std::vector<AcGePoint3d> ellipsePoints(const AcGePoint3d& center, const AcGeVector3d& major,
                                       const AcGeVector3d& minor, double start, double end)
{
    constexpr double kTurn = 2.0 * std::numbers::pi;
    double sweep = end - start;
    if (sweep >= kTurn || sweep == 0.0)
        sweep = kTurn;
    else
    {
        sweep = std::fmod(sweep, kTurn);
        // Brings the sweep into a forward turn: from 3pi/2 to pi/2 the difference is -pi, which
        // becomes pi, passing through angle 0.
        if (sweep <= 0.0)
            sweep += kTurn;
    }
    std::vector<AcGePoint3d> points;
    // As many chords as a circle of the major radius would get: the flatter parts of the ellipse
    // need fewer, its ends no more.
    for (const double t : arcAngles(start, sweep))
        points.push_back(center + major * std::cos(t) + minor * std::sin(t));
    return points;
}
