#pragma once
#include <cstddef>
#include <deque>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

// A glTF document made element by element: every node, mesh, accessor, material and camera is a
// nlohmann::json value, serialized by the library as soon as it is complete and appended to its
// array's text. A drawing of a million entities so never holds millions of JSON objects at once
// (which took ten times the export's time and memory); the caller reuses one value per kind of
// element and changes only its fields.
class GltfDocument
{
  public:
    using Json = nlohmann::json;
    // kVertexAccessors and kIndexAccessors are one glTF array, "accessors", in that order.
    enum Array
    {
        kNodes,
        kMeshes,
        kVertexAccessors,
        kIndexAccessors,
        kMaterials,
        kCameras,
        kArrayCount
    };

    // Appends `element` to `array`; returns its index there (for kIndexAccessors counted from
    // the first index accessor).
    std::size_t add(Array array, const Json& element);
    // Appends `count` elements serialized elsewhere (gltfJsonText, joined by commas).
    void addSerialized(Array array, std::string text, std::size_t count);
    std::size_t count(Array array) const { return m_arrays[array].count; }

    // The document's text in pieces to be written one after the other: the members of `members`
    // (asset, scene, scenes, buffers, ...) and the arrays that hold elements, each under its glTF
    // name. The pieces point into this document, which must outlive them and stay unchanged.
    std::vector<std::string_view> textPieces(const Json& members);
    // The same as one text.
    std::string text(const Json& members);

  private:
    struct Elements
    {
        std::deque<std::string> chunks; // the serialized elements, joined by commas in each
        std::size_t count = 0;
    };
    Elements m_arrays[kArrayCount];
    std::deque<std::string> m_joints; // the texts between the arrays' elements
};

// The bytes of a .glb file: its header, the JSON chunk (`json`, padded with blanks) and the
// binary chunk (`binary`, padded with zeros; none when empty), as pieces pointing into the given
// ones and into `storage`.
std::vector<std::string_view> glbPieces(const std::vector<std::string_view>& json,
                                        const std::vector<std::string_view>& binary,
                                        std::deque<std::string>& storage);

// The library's serialization of `value`: compact, invalid UTF-8 replaced.
std::string gltfJsonText(const nlohmann::json& value);
