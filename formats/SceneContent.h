#pragma once
#include <string>
#include <vector>

#include "model/MaterialData.h"
#include "vrml/CstImpStreamVrml.h"
#include "vrml/Viewpoint.h"

class CMesh;

// What a writer of another format needs of a captured scene, in the order and with the names the
// VRML file has: layers sorted by name without regard to case, each with its entities (meshes with
// faces) in capture order, their DEF names, hyperlinks, the viewpoints and the background.
//
// Names are those of the DEF lines: cleaned, never empty (CstImpStreamVrml::kEmpty...Name), the
// layer's with the layer prefix. The meshes stay the writer's.
struct SceneContent
{
    struct Entity
    {
        const CMesh* mesh = nullptr;
        std::wstring name;
        // Null without a hyperlink or while the settings leave hyperlinks out.
        const CstImpStreamVrml::AnchorInfo* anchor = nullptr;
    };
    struct Layer
    {
        std::wstring name; // "<prefix>_<layer>"
        std::vector<Entity> entities;
    };
    struct View
    {
        Viewpoint camera; // in the drawing's frame, Z up
        std::wstring name;
        std::wstring description;
    };

    std::wstring modelName;
    std::vector<Layer> layers;
    std::vector<View> views;
    bool hasBackground = false;
    unsigned skyColor = 0;
    unsigned groundColor = 0;
    double creaseAngle = 0.0; // radians
};

// A viewpoint as the writer hands it over: its name made an identifier ("View" when empty), null
// texts taken as empty.
SceneContent::View sceneView(const Viewpoint& viewpoint, const wchar_t* name,
                             const wchar_t* description);

// The scene of `writer` with the settings of this moment. `views` are the viewpoints the
// settings ask for, in the VRML file's order.
SceneContent sceneContent(const CstImpStreamVrml& writer, std::vector<SceneContent::View> views);

// The table's record for a material index (the default record for one the table lacks).
MaterialData sceneMaterial(int materialIndex);

// The name the VRML file gives a material: "Material<N>", N = index + 1.
std::wstring sceneMaterialName(int materialIndex);
