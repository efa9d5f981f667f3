// The appearance field of each shape, and the names of the materials defined in the current file.
#include "vrml/CstImpStreamVrml.h"

#include <algorithm>
#include <cmath>

#include "host/ge/AcGeTol.h"
#include "prefs/LumoraPreferences.h"
#include "vrml/MaterialManager.h"

namespace
{
std::wstring colorTriple(COLORREF color)
{
    double r = 0.0, g = 0.0, b = 0.0;
    CVrmlTextOutput::colorToRgb(static_cast<int>(color), r, g, b);
    return CVrmlTextOutput::formatNumbers(3, r, g, b);
}

// A black diffuse colour would draw the shape as a silhouette; such shapes are shown white.
std::wstring diffuseTriple(COLORREF color)
{
    double r = 0.0, g = 0.0, b = 0.0;
    CVrmlTextOutput::colorToRgb(static_cast<int>(color), r, g, b);
    const double tolerance = AcGeContext::gTol.equalPoint();
    if (std::fabs(r) <= tolerance && std::fabs(g) <= tolerance && std::fabs(b) <= tolerance)
        return CVrmlTextOutput::formatNumbers(3, 1.0, 1.0, 1.0);
    return CVrmlTextOutput::formatNumbers(3, r, g, b);
}
} // namespace

void CstImpStreamVrml::writeAppearance(const MaterialData& material)
{
    const MaterialManager* table = materialManager();
    const int index = table != nullptr ? table->find(material) : -1;
    if (index == -1)
        return;
    const std::wstring name = L"Material" + std::to_wstring(index + 1);
    const int d = m_depth;
    const bool reuse = LumoraPreferences::getInstance()->reuseMaterial();
    if (reuse && isMaterialDefined(name))
    {
        line(d + 1, L"appearance USE " + name + L"\n");
        return;
    }
    line(d + 1, reuse ? L"appearance DEF " + name + L" Appearance {\n" : std::wstring(L"appearance Appearance {\n"));
    line(d + 2, L"material Material {\n");
    line(d + 3, L"ambientIntensity " + unitNumberText(material.ambientIntensity()) + L"\n");
    line(d + 3, L"diffuseColor " + diffuseTriple(material.diffuseColor()) + L"\n");
    line(d + 3, L"emissiveColor " + colorTriple(material.emissiveColor()) + L"\n");
    line(d + 3, L"shininess " + unitNumberText(material.shininess()) + L"\n");
    line(d + 3, L"specularColor " + colorTriple(material.specularColor()) + L"\n");
    line(d + 3, L"transparency " + unitNumberText(material.transparency()) + L"\n");
    line(d + 2, L"}\n");
    line(d + 1, L"}\n");
    defineMaterialName(name);
}

void CstImpStreamVrml::defineMaterialName(const std::wstring& name)
{
    m_definedMaterials.push_back(name);
    m_definedMaterialSet.insert(name);
}

bool CstImpStreamVrml::isMaterialDefined(const std::wstring& name) const
{
    return m_definedMaterialSet.count(name) != 0;
}

void CstImpStreamVrml::noteNodeName(const std::wstring& name)
{
    // A USE names the node most recently defined under that name: after a Transform called
    // Material3, "appearance USE Material3" would put a Transform where an Appearance belongs.
    if (m_definedMaterialSet.erase(name) != 0)
        m_definedMaterials.erase(std::remove(m_definedMaterials.begin(), m_definedMaterials.end(), name),
                                 m_definedMaterials.end());
}
