#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "formats/GltfDocument.h"
#include "formats/GltfLayers.h"
#include "formats/SceneContent.h"
#include "vrml/CstImpStreamVrml.h"

class AcRxClass;

// The glTF 2.0 writer: the scene the VRML writer would write, as glTF. Filled like the VRML
// writer (same capture, meshes, names and materials); write() lays it out as
//
//   scene -> root node (the model's name; turned so that the drawing's Z points up the format's Y,
//            and moved by the model's centre, held in double precision)
//         -> one node per layer ("<prefix>_<layer>")
//         -> one node per entity (its DEF name; its first hyperlink as extras url/description)
//            with a mesh of one triangle primitive per material (TriangleGeometry: normals split
//            at the crease angle; positions float32 relative to the root's translation)
//   cameras: one perspective camera (yfov 0.785, VRML's field of view) per viewpoint the
//            settings ask for, on a node under the root; the background colours as scene extras.
//
// Materials are metallic-roughness records made from the material data (gltfMaterial). The JSON
// is made with nlohmann::json; the binary data is one buffer: vertex data (positions and
// normals, 12-byte stride) first, then the 32-bit indices.
//
// This class writes the JSON file with its buffer in a .bin beside it (same stem); the derived
// CstImpStreamGlb writes one binary .glb. Both replace the target whole or leave it as it was.
// Registered as the run-time class "CstImpStreamGltf" (parent "CstImpStreamVrml").
class CstImpStreamGltf : public CstImpStreamVrml
{
  public:
    static AcRxClass* desc();
    static CstImpStreamGltf* cast(const AcRxObject* object);
    static void rxInit();
    static void rxUninit();

    CstImpStreamGltf() = default;
    ~CstImpStreamGltf() override;
    AcRxClass* isA() const override;

    // False, and no file, when there are no meshes; false when a file cannot be written (the
    // targets keep their former contents).
    bool write(const wchar_t* fileName) override;
    // Records the viewpoint for the cameras instead of writing a VRML node.
    void writeViewpoint(const Viewpoint& viewpoint, const wchar_t* name,
                        const wchar_t* description) override;

    // Triangles written by the last write().
    unsigned long long triangleCount() const { return m_triangles; }

  protected:
    // The whole document: the JSON text in pieces (into `elements`) and the buffer's bytes.
    struct Document
    {
        GltfDocument elements;
        std::vector<std::string_view> json;
        // The layers' bytes, which the buffer holds as they are: first every layer's positions
        // and normals, then every layer's indices.
        std::vector<GltfLayerPart> layers;
        std::vector<std::string_view> binary() const;
    };
    // Fills `document` (a new one) with the scene; the buffer is named `bufferUri` (none: the
    // binary chunk of a .glb).
    void makeDocument(const std::wstring& bufferUri, Document& document);
    virtual bool writeDocument(const std::wstring& fileName);
    // Replaces the file with the pieces, written one after the other.
    bool replaceFile(const std::wstring& fileName, const std::vector<std::string_view>& pieces);

  private:
    std::vector<SceneContent::View> collectViews();

    std::vector<SceneContent::View> m_views;
    bool m_collectingViews = false;
    unsigned long long m_triangles = 0;
};

// The glTF 2.0 binary writer: the same document as one .glb file (JSON chunk, binary chunk).
// Registered as the run-time class "CstImpStreamGlb" (parent "CstImpStreamVrml").
class CstImpStreamGlb : public CstImpStreamGltf
{
  public:
    static AcRxClass* desc();
    static CstImpStreamGlb* cast(const AcRxObject* object);
    static void rxInit();
    static void rxUninit();

    CstImpStreamGlb() = default;
    ~CstImpStreamGlb() override;
    AcRxClass* isA() const override;

  protected:
    bool writeDocument(const std::wstring& fileName) override;
};
