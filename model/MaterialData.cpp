#include "model/MaterialData.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "host/ge/AcGeTol.h"

namespace
{
// Identical values are equal too, and two NaNs: otherwise a record read with a NaN or an
// infinite value would equal nothing, and every face of its entity would add one more entry to
// the material table (and one more shape to the file), which makes an export quadratic.
bool withinTolerance(double a, double b, double tolerance)
{
    return a == b || std::fabs(a - b) <= tolerance || (std::isnan(a) && std::isnan(b));
}

bool sameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}
} // namespace

bool MaterialData::operator==(const MaterialData& other) const
{
    // The tolerance is read on every comparison: the host may change it between exports.
    const double tolerance = AcGeContext::gTol.equalPoint();
    return m_diffuseColor == other.m_diffuseColor && m_emissiveColor == other.m_emissiveColor &&
           m_specularColor == other.m_specularColor &&
           withinTolerance(m_ambientIntensity, other.m_ambientIntensity, tolerance) &&
           withinTolerance(m_shininess, other.m_shininess, tolerance) &&
           withinTolerance(m_transparency, other.m_transparency, tolerance);
}

bool MaterialData::isIdenticalTo(const MaterialData& other) const
{
    return m_diffuseColor == other.m_diffuseColor && m_emissiveColor == other.m_emissiveColor &&
           m_specularColor == other.m_specularColor &&
           sameBits(m_ambientIntensity, other.m_ambientIntensity) &&
           sameBits(m_shininess, other.m_shininess) &&
           sameBits(m_transparency, other.m_transparency);
}
