#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "formats/SceneContent.h"
#include "host/ge/AcGePoint3d.h"

// The layers of a glTF scene, each made apart from the others, on as many threads as the machine
// has, into JSON text and buffer bytes that are put together in layer order afterwards.
//
// A plan made first, cheaply and in order, fixes every index and offset a layer's text names:
// its nodes, meshes and index accessors, where its indices start in the index buffer, and the
// glTF index of every material (in order of first use). A face of n >= 3 corners gives n - 2
// triangles whatever way it is cut (TriangleGeometry), so the counts are known before any face
// is cut.
struct GltfLayerPlan
{
    const SceneContent::Layer* layer = nullptr;
    std::size_t firstNode = 0;
    std::size_t firstMesh = 0;
    std::size_t firstIndexAccessor = 0; // among all accessors
    std::size_t firstIndexByte = 0;
    std::size_t positionAccessor = 0; // the layer's vertex accessors
    std::size_t normalAccessor = 0;
};

struct GltfScenePlan
{
    std::vector<GltfLayerPlan> layers;
    std::map<int, std::size_t> materialOf; // table index -> glTF material
    std::vector<int> materials;            // table indices in glTF order
    std::size_t nodeCount = 0;             // nodes of all layers
    std::size_t meshCount = 0;
    std::size_t indexAccessorCount = 0;
    std::size_t indexBytes = 0;
    // What the VRML file of the scene holds, for the export's summary: entity nodes, shapes (one
    // per material of an entity), their faces and the distinct points the faces use.
    unsigned long entityNodes = 0, shapes = 0, faces = 0, points = 0;
};

// One layer, made: its elements serialized and joined by commas, its vertices and indices.
struct GltfLayerPart
{
    std::string nodes, meshes, indexAccessors;
    std::size_t nodeCount = 0, meshCount = 0, indexAccessorCount = 0;
    std::string positions, normals, indices;
    std::size_t vertexCount = 0;
    float minimum[3] = {0, 0, 0};
    float maximum[3] = {0, 0, 0};
    unsigned long long triangles = 0;
    std::size_t layerNode = 0;
};

GltfScenePlan planGltfScene(const SceneContent& scene);

// Every layer of `plan`, with positions relative to `origin`. A layer without a vertex gets one
// at the origin, so that its two accessors are never empty.
std::vector<GltfLayerPart> makeGltfLayers(const SceneContent& scene, const GltfScenePlan& plan,
                                          const AcGePoint3d& origin);
