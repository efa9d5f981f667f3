/*
 * Turns what a VRML writer has captured into a SceneContent: entities grouped by layer, layers
 * sorted, and the background and crease angle read from the preferences at the moment of the call.
 * Views are made one by one with sceneView and passed in as a finished list. The scene holds plain
 * pointers to the writer's meshes and anchors, so the writer must outlive it. Materials are not
 * part of the scene; they are looked up by index through the last two functions.
 */
#include "formats/SceneContent.h"

#include <algorithm>
#include <map>

#include "host/db/AcDbCaseFold.h"
#include "model/CMesh.h"
#include "model/MaterialManager.h"
#include "prefs/LumoraPreferences.h"

namespace
{
std::wstring identifierOr(std::wstring text, const wchar_t* whenEmpty)
{
    CVrmlTextOutput::makeIdentifier(text);
    return text.empty() ? std::wstring(whenEmpty) : text;
}

// The key both groups and sorts: names that differ only in case fold to one key and so share a
// layer.
std::wstring foldedKey(const std::wstring& layer)
{
    std::wstring key(layer);
    for (wchar_t& c : key)
        c = acdbFoldCase(c);
    return key;
}
} // namespace

SceneContent::View sceneView(const Viewpoint& viewpoint, const wchar_t* name,
                             const wchar_t* description)
{
    SceneContent::View view;
    view.camera = viewpoint;
    view.name = identifierOr(name != nullptr ? name : L"", L"View");
    view.description = description != nullptr ? description : L"";
    return view;
}

SceneContent sceneContent(const CstImpStreamVrml& writer, std::vector<SceneContent::View> views)
{
    const LumoraPreferences& settings = *LumoraPreferences::getInstance();
    SceneContent scene;
    scene.modelName = identifierOr(writer.modelName(), CstImpStreamVrml::kEmptyModelName);
    scene.views = std::move(views);
    scene.hasBackground = settings.isBackgroundEnabled();
    scene.skyColor = static_cast<unsigned>(settings.skyColor());
    scene.groundColor = static_cast<unsigned>(settings.groundColor());
    scene.creaseAngle = settings.creaseAngle();
    const bool withAnchors = settings.includeHyperlinkInfo();
    const std::wstring prefix = settings.layerPrefix();

    // The VRML file's order: layers by case-folded name, entities of a layer in capture order.
    std::map<std::wstring, std::size_t> layerOfKey;
    std::vector<std::pair<std::wstring, SceneContent::Layer>> keyed;
    // Points into the mesh itself, which saves a copy and holds as long as the writer keeps its
    // meshes.
    const std::wstring* previousLayer = nullptr;
    std::size_t previousIndex = 0;
    for (int i = 0; i < writer.meshCount(); ++i)
    {
        const CMesh* mesh = writer.meshAt(i);
        // Skipped before the layer lookup, so a layer whose meshes all lack faces does not appear
        // in the scene.
        if (mesh->polygons.isEmpty())
            continue;
        // Entities come in runs of one layer: the layer is looked up when the name changes.
        const std::wstring& layerName = mesh->layer;
        if (previousLayer == nullptr || layerName != *previousLayer)
        {
            std::wstring key = foldedKey(layerName);
            auto found = layerOfKey.find(key);
            if (found == layerOfKey.end())
            {
                SceneContent::Layer layer;
                // The spelling met first names the layer: after a mesh on "Walls", one on "WALLS"
                // joins the same layer.
                layer.name =
                    prefix + L"_" + identifierOr(layerName, CstImpStreamVrml::kEmptyLayerName);
                // The size before the append is the new layer's index. Indices stay good when the
                // vector grows, where pointers would not.
                found = layerOfKey.emplace(key, keyed.size()).first;
                keyed.emplace_back(std::move(key), std::move(layer));
            }
            previousLayer = &layerName;
            previousIndex = found->second;
        }
        SceneContent::Entity entity;
        entity.mesh = mesh;
        entity.name = identifierOr(mesh->name.str(), CstImpStreamVrml::kEmptyEntityName);
        entity.anchor = withAnchors ? writer.anchorOf(mesh) : nullptr;
        keyed[previousIndex].second.entities.push_back(std::move(entity));
    }
    // Sorting makes the indices in layerOfKey stale, so it waits until the last entity is placed.
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [key, layer] : keyed)
        scene.layers.push_back(std::move(layer));
    return scene;
}

MaterialData sceneMaterial(int materialIndex)
{
    MaterialData material;
    if (const MaterialManager* table = materialManager())
        table->getAt(materialIndex, material);
    return material;
}

std::wstring sceneMaterialName(int materialIndex)
{
    return L"Material" + std::to_wstring(materialIndex + 1);
}
