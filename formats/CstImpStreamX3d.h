#pragma once
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "formats/SceneContent.h"
#include "vrml/CstImpStreamVrml.h"

class AcRxClass;

// The X3D writer in the XML encoding: the VRML writer's node tree as an X3D document
// (profile Immersive, version 3.3), element for node and attribute for field, with DEF and USE
// attributes: the viewpoints and the background first, then the model's Transform, one per layer,
// one per entity (in an Anchor for a hyperlink) with one Shape per material. Names, numbers,
// materials (shared with USE when the settings reuse them), the Y/Z exchange, the crease angle,
// indentation and compression are those of the VRML file (a compressed file is named .x3dz). Every
// text from the drawing is escaped for XML; a hyperlink's address and description also for X3D's
// string fields. Registered as the run-time class "CstImpStreamX3d" (parent "CstImpStreamVrml").
class CstImpStreamX3d : public CstImpStreamVrml
{
  public:
    static AcRxClass* desc();
    static CstImpStreamX3d* cast(const AcRxObject* object);
    static void rxInit();
    static void rxUninit();

    CstImpStreamX3d() = default;
    ~CstImpStreamX3d() override;
    AcRxClass* isA() const override;

    // As CstImpStreamVrml::write, in X3D's XML encoding.
    bool write(const wchar_t* fileName) override;
    // Records the viewpoint; the document writes it among the scene's first elements.
    void writeViewpoint(const Viewpoint& viewpoint, const wchar_t* name,
                        const wchar_t* description) override;

  private:
    void writeDocumentStart();
    void writeViewElements(const std::vector<SceneContent::View>& views);
    void writeBackgroundElement();
    void writeEntity(const SceneContent::Entity& entity);
    void writeShape(const CMesh& mesh, int materialIndex);
    void writeAppearanceElement(int materialIndex);
    // `text` as a DEF value not yet used in this document: XML takes DEF as an ID, which must be
    // unique, while two layers or entities may clean to the same name ("A B", "A_B"). A repeated
    // name gets "_2", "_3" ... (none of these nodes is named by a USE).
    std::string uniqueDef(const std::wstring& text);

    std::vector<SceneContent::View> m_views;
    bool m_collectingViews = false;
    std::vector<bool> m_materialDefined;
    std::unordered_set<std::wstring> m_nodeNames; // the DEF names of the scene's other nodes
    std::unordered_set<std::string> m_defsWritten;
    std::vector<const CPolygon*> m_faces;
    std::vector<int> m_pointOf;
};

// `text` with &, <, >, " and ' as XML character references, control characters other than tab
// and line feed left out (XML 1.0 cannot hold them).
std::string xmlEscaped(std::string_view text);
// One string of an X3D MFString attribute: `text` in quotation marks, its " and \ escaped with \,
// then escaped for XML.
std::string x3dStringValue(std::string_view text);
