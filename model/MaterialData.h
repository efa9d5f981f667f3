#pragma once
#include "host/win/WinTypes.h"

// The six VRML Material field values of one shape, copied by value everywhere (the material
// table, the writer's material stack, the material dialog).
//
// Colours are packed with red in bits 0-7, green in 8-15 and blue in 16-23; bits 24-31 are
// carried but ignored by every consumer. The doubles are stored as given, without range checks.
class MaterialData
{
  public:
    // The VRML defaults: diffuse grey 204/204/204, black emissive and specular, ambient
    // intensity 0.2, shininess 0.2, opaque.
    MaterialData() = default;

    COLORREF diffuseColor() const { return m_diffuseColor; }
    void setDiffuseColor(COLORREF color) { m_diffuseColor = color; }
    COLORREF emissiveColor() const { return m_emissiveColor; }
    void setEmissiveColor(COLORREF color) { m_emissiveColor = color; }
    COLORREF specularColor() const { return m_specularColor; }
    void setSpecularColor(COLORREF color) { m_specularColor = color; }
    double ambientIntensity() const { return m_ambientIntensity; }
    void setAmbientIntensity(double intensity) { m_ambientIntensity = intensity; }
    double shininess() const { return m_shininess; }
    void setShininess(double shininess) { m_shininess = shininess; }
    double transparency() const { return m_transparency; }
    void setTransparency(double transparency) { m_transparency = transparency; }

    // Equal when the three colours are identical (all 32 bits) and each double differs by at most
    // the host's point tolerance (AcGeContext::gTol.equalPoint()), read at each comparison. Not
    // transitive. Identical doubles (also infinite ones) and two NaNs count as equal.
    bool operator==(const MaterialData& other) const;
    bool operator!=(const MaterialData& other) const { return !(*this == other); }

    // True when every field holds the same bits as `other`: the strict identity that lets a
    // lookup reuse an earlier answer.
    bool isIdenticalTo(const MaterialData& other) const;

  private:
    COLORREF m_diffuseColor = 0xCCCCCC;
    COLORREF m_emissiveColor = 0;
    COLORREF m_specularColor = 0;
    double m_ambientIntensity = 0.2;
    double m_shininess = 0.2;
    double m_transparency = 0.0;
};
