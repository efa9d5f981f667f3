// The appearance field of each shape, and the names of the materials defined in the current file.
#include "vrml/CstImpStreamVrml.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "host/ge/AcGeTol.h"
#include "model/MaterialManager.h"
#include "vrml/NumberFormat.h"

namespace
{
// A black diffuse colour would draw the shape as a silhouette; such shapes are shown white.
CVrmlNumbers::List diffuseTriple(const CVrmlNumbers& numbers, COLORREF color, double tolerance)
{
    double r = 0.0, g = 0.0, b = 0.0;
    CVrmlTextOutput::colorToRgb(static_cast<int>(color), r, g, b);
    // All three components must lie within the tolerance for the white substitution: a dark blue
    // whose blue component exceeds it keeps its own colour.
    if (std::fabs(r) <= tolerance && std::fabs(g) <= tolerance && std::fabs(b) <= tolerance)
        return numbers.color(0xFFFFFF);
    return numbers.color(color);
}

bool sameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The canonical number N of a name MaterialN (as writeAppearance makes them), or 0.
int materialNumberOf(std::wstring_view name)
{
    constexpr std::wstring_view kPrefix = L"Material";
    // Rejects the bare prefix, a leading zero ("Material0", "Material03") and more than ten
    // digits. The digit limit also keeps the sum below at 9999999999 or less, which a long long
    // holds without overflow.
    if (name.size() <= kPrefix.size() || name.substr(0, kPrefix.size()) != kPrefix ||
        name.size() > kPrefix.size() + 10 || name[kPrefix.size()] == L'0')
        return 0;
    long long number = 0;
    for (const wchar_t c : name.substr(kPrefix.size()))
    {
        if (c < L'0' || c > L'9')
            return 0;
        number = number * 10 + (c - L'0');
    }
    // Ten digits can still exceed an int: "Material2147483648" gives 0, since numbers here are
    // ints.
    return number <= std::numeric_limits<int>::max() ? static_cast<int>(number) : 0;
}
} // namespace

void CstImpStreamVrml::writeAppearance(const MaterialData& material)
{
    const MaterialManager* table = materialManager();
    const int index = table != nullptr ? table->find(material) : -1;
    if (index == -1)
        return;
    // Names count from 1, so table index 0 becomes Material1. That leaves 0 free as the "not a
    // material name" answer of materialNumberOf.
    const int number = index + 1;
    writeAppearanceText(material, number, m_settings.reuseMaterial && isMaterialDefined(number));
}

void CstImpStreamVrml::writeAppearanceText(const MaterialData& material, int number, bool use)
{
    // The eight letters plus at most eleven characters of an int fit in the 24. to_chars writes no
    // terminator, so the view ends at the pointer it returns.
    char nameText[24] = "Material";
    const std::string_view name(
        nameText, std::to_chars(nameText + 8, nameText + sizeof nameText, number).ptr);
    if (use)
    {
        out().line("appearance USE ", name);
        return;
    }
    if (m_settings.reuseMaterial)
        out().line("appearance DEF ", name, " Appearance {");
    else
        out().line("appearance Appearance {");
    const AppearanceText& fields = appearanceText(material);
    // The texts may come from the kept entries, where nothing is formatted again, so their
    // unwritable values are added here for each block written: a material with two such values
    // written in three shapes counts six.
    numbers().setUnwritableCount(numbers().unwritableCount() + fields.unwritableValues);
    out().line("material Material {");
    out().line("ambientIntensity ", fields.ambientIntensity);
    out().line("diffuseColor ", fields.diffuseColor);
    out().line("emissiveColor ", fields.emissiveColor);
    out().line("shininess ", fields.shininess);
    out().line("specularColor ", fields.specularColor);
    out().line("transparency ", fields.transparency);
    out().line("}");
    out().line("}");
    // Recorded even when reuseMaterial is off, in which case the same number enters the list once
    // per block written.
    defineMaterialName(number);
}

// The returned reference holds only until the next call, which may replace the entry or move the
// vector's storage.
const CstImpStreamVrml::AppearanceText&
CstImpStreamVrml::appearanceText(const MaterialData& material)
{
    // A drawing has few materials and a million shapes: the texts of the last few are kept.
    constexpr std::size_t kKept = 16;
    CVrmlNumbers& numbers = this->numbers();
    const int decimalPlaces = numbers.decimalPlaces();
    const double tolerance = AcGeContext::gTol.equalPoint();
    // The key covers what the texts depend on: the material, the decimal places, and the tolerance
    // that decides whether a dark diffuse colour turns white.
    for (const AppearanceText& kept : m_appearanceTexts)
        if (kept.material.isIdenticalTo(material) && kept.decimalPlaces == decimalPlaces &&
            sameBits(kept.tolerance, tolerance))
            return kept;

    AppearanceText made;
    made.material = material;
    made.decimalPlaces = decimalPlaces;
    made.tolerance = tolerance;
    const unsigned long before = numbers.unwritableCount();
    CVrmlNumbers::appendTo(made.ambientIntensity, numbers.unit(material.ambientIntensity()));
    CVrmlNumbers::appendTo(made.diffuseColor,
                           diffuseTriple(numbers, material.diffuseColor(), tolerance));
    CVrmlNumbers::appendTo(made.emissiveColor, numbers.color(material.emissiveColor()));
    CVrmlNumbers::appendTo(made.shininess, numbers.unit(material.shininess()));
    CVrmlNumbers::appendTo(made.specularColor, numbers.color(material.specularColor()));
    CVrmlNumbers::appendTo(made.transparency, numbers.unit(material.transparency()));
    made.unwritableValues = numbers.unwritableCount() - before;
    numbers.setUnwritableCount(before); // counted by each use
    if (m_appearanceTexts.size() < kKept)
    {
        m_appearanceTexts.push_back(std::move(made));
        return m_appearanceTexts.back();
    }
    // Once 16 entries are held they are replaced in turn: the 17th new material takes entry 0, the
    // 18th entry 1, and after entry 15 it starts over.
    AppearanceText& replaced = m_appearanceTexts[m_nextAppearanceText];
    m_nextAppearanceText = (m_nextAppearanceText + 1) % kKept;
    replaced = std::move(made);
    return replaced;
}

const std::vector<std::wstring>& CstImpStreamVrml::definedMaterials() const
{
    // The list is rebuilt on each call, so a reference from an earlier call shows the new content.
    m_definedMaterialNames.clear();
    for (const int number : m_definedMaterials)
        m_definedMaterialNames.push_back(L"Material" + std::to_wstring(number));
    return m_definedMaterialNames;
}

void CstImpStreamVrml::defineMaterialName(int number)
{
    m_definedMaterials.push_back(number);
    // The flags are indexed by the number itself, which must not be negative: defining 5 in an
    // empty vector grows it to six entries.
    if (static_cast<std::size_t>(number) >= m_isMaterialDefined.size())
        m_isMaterialDefined.resize(static_cast<std::size_t>(number) + 1, false);
    m_isMaterialDefined[static_cast<std::size_t>(number)] = true;
}

bool CstImpStreamVrml::isMaterialDefined(int number) const
{
    // A number beyond the vector's end counts as undefined, so the vector need only reach the
    // highest number defined.
    return number >= 0 && static_cast<std::size_t>(number) < m_isMaterialDefined.size() &&
           m_isMaterialDefined[static_cast<std::size_t>(number)];
}

void CstImpStreamVrml::forgetMaterialName(int number)
{
    if (!isMaterialDefined(number))
        return;
    m_isMaterialDefined[static_cast<std::size_t>(number)] = false;
    // Removes all occurrences, as a number can be listed more than once, and keeps the list in
    // step with the flag cleared above.
    m_definedMaterials.erase(
        std::remove(m_definedMaterials.begin(), m_definedMaterials.end(), number),
        m_definedMaterials.end());
}

void CstImpStreamVrml::noteNodeName(const std::wstring& name)
{
    // A USE names the node most recently defined under that name: after a Transform called
    // Material3, "appearance USE Material3" would put a Transform where an Appearance belongs.
    if (const int number = materialNumberOf(name); number != 0)
        forgetMaterialName(number);
}

void CstImpStreamVrml::noteNodeName(std::string_view name)
{
    // The prefix test spares other names the conversion to a wide string. Widening byte by byte is
    // enough here, because only the ASCII prefix and digits matter to materialNumberOf.
    if (name.size() > 8 && name.substr(0, 8) == "Material")
        noteNodeName(std::wstring(name.begin(), name.end()));
}
