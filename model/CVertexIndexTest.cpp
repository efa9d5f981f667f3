#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "host/ge/AcGeTol.h"
#include "model/CVertexIndex.h"

namespace
{
// The reference: the first stored vertex within the tolerance, by a plain scan.
int firstMatchByScan(AcArray<AcGePoint3d>& vertices, const AcGePoint3d& p)
{
    for (int i = 0; i < vertices.length(); ++i)
        if (vertices[i].isEqualTo(p))
            return i;
    return vertices.append(p);
}

// Coordinates that stress a grid: clusters smaller than the tolerance, steps of a tolerance
// fraction across what any cell size derived from the tolerance would make borders, and plain
// random values, at one magnitude.
class PointSource
{
  public:
    PointSource(unsigned seed, double magnitude, double tolerance)
        : m_random(seed), m_magnitude(magnitude), m_tolerance(tolerance > 0 ? tolerance : 1e-10)
    {
    }

    AcGePoint3d next()
    {
        if (!m_recent.empty() && pick(3) == 0)
        {
            // Near an earlier point: within, around and just beyond the tolerance on each axis.
            const AcGePoint3d& base =
                m_recent[static_cast<std::size_t>(pick(static_cast<int>(m_recent.size())))];
            return remember({near(base.x), near(base.y), near(base.z)});
        }
        return remember({coordinate(), coordinate(), coordinate()});
    }

  private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    double coordinate()
    {
        // Grid borders of every cell size a power of two times the tolerance could give, with or
        // without a shift of half a cell, on both sides; decimal multiples of the tolerance; and
        // plain random values.
        const int kind = pick(6);
        if (kind == 5)
            return std::uniform_real_distribution<double>(-m_magnitude, m_magnitude)(m_random);
        const double step = kind < 3 ? std::ldexp(1.0, std::ilogb(m_tolerance) + pick(10))
                                     : m_tolerance * std::ldexp(1.0, pick(4)) / 2.0;
        const double range = std::min(m_magnitude / step, 1e15);
        double x =
            std::floor(std::uniform_real_distribution<double>(-range, range)(m_random)) * step;
        if (kind == 1)
            x += step / 2;
        switch (pick(3))
        {
        case 0:
            return std::nextafter(x, HUGE_VAL);
        case 1:
            return std::nextafter(x, -HUGE_VAL);
        default:
            return x;
        }
    }

    double near(double x)
    {
        const double offsets[] = {0.0, 0.3, -0.5, 0.999, 1.0, -1.0, 1.001, 2.0};
        return x + offsets[pick(8)] * m_tolerance;
    }

    AcGePoint3d remember(const AcGePoint3d& p)
    {
        if (m_recent.size() < 64)
            m_recent.push_back(p);
        else
            m_recent[static_cast<std::size_t>(pick(64))] = p;
        return p;
    }

    std::mt19937_64 m_random;
    double m_magnitude;
    double m_tolerance;
    std::vector<AcGePoint3d> m_recent;
};

struct RandomCase
{
    const char* why;
    double tolerance;
    double magnitude;
};

const RandomCase kRandomCases[] = {
    {.why = "the host tolerance near the origin", .tolerance = 1e-10, .magnitude = 1e-8},
    {.why = "the host tolerance at drawing sizes", .tolerance = 1e-10, .magnitude = 1e3},
    {.why = "doubles there are a fraction of the tolerance apart",
     .tolerance = 1e-10,
     .magnitude = 3e5},
    {.why = "doubles there are as far apart as the tolerance",
     .tolerance = 1e-10,
     .magnitude = 1e6},
    {.why = "far beyond 2^52 cells: keyed by their own bits",
     .tolerance = 1e-10,
     .magnitude = 1e12},
    {.why = "huge coordinates", .tolerance = 1e-10, .magnitude = 1e300},
    {.why = "a coarse tolerance", .tolerance = 0.01, .magnitude = 1.0},
    {.why = "a tolerance of zero", .tolerance = 0.0, .magnitude = 1e-6},
    {.why = "a tolerance below the underflow of squares", .tolerance = 1e-170, .magnitude = 1e-160},
    {.why = "a tolerance near the largest doubles", .tolerance = 1e300, .magnitude = 1e305},
};
} // namespace

TEST(CVertexIndex, GivesTheSameIndicesAsAFirstMatchScan)
{
    const double saved = AcGeContext::gTol.equalPoint();
    unsigned seed = 1;
    for (const auto& c : kRandomCases)
    {
        AcGeContext::gTol.setEqualPoint(c.tolerance);
        PointSource source(seed++, c.magnitude, c.tolerance);
        AcArray<AcGePoint3d> hashed, scanned;
        CVertexIndex index;
        for (int i = 0; i < 2000; ++i)
        {
            const AcGePoint3d p = source.next();
            const int expected = firstMatchByScan(scanned, p);
            const int actual = index.findOrAppend(hashed, p);
            ASSERT_EQ(actual, expected)
                << c.why << ": point " << i << " (" << p.x << ", " << p.y << ", " << p.z << ")";
        }
        EXPECT_GT(hashed.length(), 100) << c.why << ": the points should not all merge";
        EXPECT_LT(hashed.length(), 2000) << c.why << ": some points should merge";
    }
    AcGeContext::gTol.setEqualPoint(saved);
}

TEST(CVertexIndex, FollowsItsListWhenTheToleranceChangesOrOthersAppend)
{
    const double saved = AcGeContext::gTol.equalPoint();
    AcArray<AcGePoint3d> vertices;
    CVertexIndex index;
    EXPECT_EQ(index.findOrAppend(vertices, {1, 1, 1}), 0);
    vertices.append({2, 2, 2}); // appended without the index
    EXPECT_EQ(index.findOrAppend(vertices, {2, 2, 2}), 1);

    AcGeContext::gTol.setEqualPoint(2.0);
    EXPECT_EQ(index.findOrAppend(vertices, {1.9, 1.9, 1.9}), 0)
        << "the wider tolerance reaches vertex 0 first";

    vertices.removeAll();
    EXPECT_EQ(index.findOrAppend(vertices, {2, 2, 2}), 0) << "a shortened list is indexed anew";
    AcGeContext::gTol.setEqualPoint(saved);
}
