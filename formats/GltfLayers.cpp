/*
 * Turns the layers of a scene into glTF nodes, meshes, accessors and buffer bytes on several
 * threads. planGltfScene() first runs over the scene and gives each layer its starting node, mesh,
 * accessor and index byte; makeGltfLayers() then lets the threads build whole layers, whose
 * references are final at once because of that plan. Both passes must visit entities and materials
 * in the same order and skip the same ones, or the references go wrong. A finished part holds
 * serialized text and raw bytes, numbered for joining in layer order.
 */
#include "formats/GltfLayers.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <nlohmann/json.hpp>
#include <thread>

#include "formats/GltfDocument.h"
#include "formats/TriangleGeometry.h"
#include "host/win/WideText.h"
#include "model/CMesh.h"

using Json = nlohmann::json;

namespace
{
// glTF's component type for 32-bit indices; it has to agree with the sizeof(std::uint32_t) used in
// the byte counts below.
constexpr int kUnsignedInt = 5125;

// Triangles of the faces of material `materialIndex` in `mesh`.
std::size_t trianglesOf(const CMesh& mesh, int materialIndex)
{
    // A face of n corners counts n - 2 triangles, a hexagon 4. The built geometry must come to the
    // same number, since the index byte offsets of later layers rest on it.
    std::size_t triangles = 0;
    for (const CPolygon* face : mesh.polygons)
        if (face->materialIndex == materialIndex && face->vertexIndices.length() >= 3)
            triangles += static_cast<std::size_t>(face->vertexIndices.length() - 2);
    return triangles;
}

// The VRML file's counts of one entity's shapes.
void countShapes(const CMesh& mesh, GltfScenePlan& plan)
{
    ++plan.entityNodes;
    // Holds for each vertex the last material slot that counted it, -1 for none. A vertex shared
    // by two faces of slot 0 thus adds one point, and one more if slot 1 uses it too, without
    // clearing the table between slots.
    std::vector<int> seen(static_cast<std::size_t>(mesh.vertices.length()), -1);
    for (int m = 0; m < mesh.materials.length(); ++m)
    {
        ++plan.shapes;
        for (const CPolygon* face : mesh.polygons)
        {
            if (face->materialIndex != mesh.materials[m])
                continue;
            ++plan.faces;
            for (const int vertex : face->vertexIndices)
                if (seen[static_cast<std::size_t>(vertex)] != m)
                {
                    seen[static_cast<std::size_t>(vertex)] = m;
                    ++plan.points;
                }
        }
    }
}

template <typename T> void appendBytes(std::string& to, const std::vector<T>& values)
{
    // glTF's buffers are little-endian, as this platform is.
    const std::size_t at = to.size();
    to.resize(at + values.size() * sizeof(T));
    // An empty vector's data() may be null, which memcpy does not accept even for zero bytes.
    if (!values.empty())
        std::memcpy(to.data() + at, values.data(), values.size() * sizeof(T));
}

// Appends one element to a comma-joined list. Before the call `count` is the index the element
// will have, so callers read it first.
void join(std::string& text, std::size_t& count, const Json& element)
{
    if (count++ > 0)
        text += ',';
    text += gltfJsonText(element);
}

// Builds layers one after the other, reusing its geometry and face list to save allocations. Those
// buffers make an instance usable by one thread at a time. The plan is held by reference and must
// outlive it.
class LayerMaker
{
  public:
    LayerMaker(const GltfScenePlan& plan, const AcGePoint3d& origin, double creaseAngle)
        : m_plan(plan), m_origin(origin), m_creaseAngle(creaseAngle)
    {
    }

    // Numbers are the layer's planned start plus the part's own count. With firstNode 5 and three
    // entities, the entities become nodes 5, 6 and 7 and the layer node 8, which matches the
    // entities + 1 that the plan reserved.
    void make(const GltfLayerPlan& layerPlan, GltfLayerPart& part)
    {
        // byteOffset counts from the start of the whole scene's index view, whereas part.indices
        // starts at zero for each layer.
        std::size_t nextIndexByte = layerPlan.firstIndexByte;
        Json indexAccessor = {{"bufferView", 1},
                              {"byteOffset", 0},
                              {"componentType", kUnsignedInt},
                              {"count", 0},
                              {"type", "SCALAR"}};
        // Triangles are the primitives' default mode.
        Json primitive = {
            {"attributes",
             {{"POSITION", layerPlan.positionAccessor}, {"NORMAL", layerPlan.normalAccessor}}},
            {"indices", 0},
            {"material", 0}};
        Json mesh = {{"primitives", Json::array()}};
        // A reference into `mesh`: clear() empties the array but keeps it in place, so the same
        // value serves every entity.
        Json& primitives = mesh["primitives"];
        Json layerChildren = Json::array();
        for (const SceneContent::Entity& entity : layerPlan.layer->entities)
        {
            const CMesh& entityMesh = *entity.mesh;
            primitives.clear();
            for (int m = 0; m < entityMesh.materials.length(); ++m)
            {
                const int tableIndex = entityMesh.materials[m];
                m_faces.clear();
                for (const CPolygon* face : entityMesh.polygons)
                    if (face->materialIndex == tableIndex)
                        m_faces.push_back(face);
                m_geometry.build(entityMesh, m_faces, m_creaseAngle, m_origin);
                // Matches the plan, which reserves no index accessor or bytes for a material
                // without triangles.
                if (m_geometry.indices.empty())
                    continue;
                indexAccessor["byteOffset"] = nextIndexByte;
                indexAccessor["count"] = m_geometry.indices.size();
                nextIndexByte += m_geometry.indices.size() * sizeof(std::uint32_t);
                addVertices(part);
                // Must come before join(), which raises indexAccessorCount.
                primitive["indices"] = layerPlan.firstIndexAccessor + part.indexAccessorCount;
                join(part.indexAccessors, part.indexAccessorCount, indexAccessor);
                // The plan maps the mesh's material index to its place among the glTF materials;
                // at() throws for one that was not planned.
                primitive["material"] = m_plan.materialOf.at(tableIndex);
                primitives.push_back(primitive);
            }
            // An entity without triangles still gets a node, because the plan counted one for it;
            // it just has no "mesh".
            Json node = {{"name", wideToUtf8(entity.name)}};
            if (!primitives.empty())
            {
                node["mesh"] = layerPlan.firstMesh + part.meshCount;
                join(part.meshes, part.meshCount, mesh);
            }
            if (entity.anchor != nullptr)
                node["extras"] = {{"url", wideToUtf8(entity.anchor->url)},
                                  {"description", wideToUtf8(entity.anchor->description)}};
            layerChildren.push_back(layerPlan.firstNode + part.nodeCount);
            join(part.nodes, part.nodeCount, node);
        }
        Json layerNode = {{"name", wideToUtf8(layerPlan.layer->name)}};
        // glTF does not allow an empty "children" array, so the member is left out.
        if (!layerChildren.empty())
            layerNode["children"] = std::move(layerChildren);
        part.layerNode = layerPlan.firstNode + part.nodeCount;
        join(part.nodes, part.nodeCount, layerNode);
        // Each layer has a position and a normal accessor planned for it, and glTF wants at least
        // one element in an accessor. A layer without triangles therefore gets a single vertex.
        if (part.vertexCount == 0)
        {
            const std::vector<float> origin{0.0f, 0.0f, 0.0f}, up{0.0f, 0.0f, 1.0f};
            appendBytes(part.positions, origin);
            appendBytes(part.normals, up);
            part.vertexCount = 1;
        }
    }

  private:
    void addVertices(GltfLayerPart& part)
    {
        // The geometry numbers its vertices from 0, while the layer's share one accessor: after 8
        // earlier vertices, index 2 becomes 10.
        const auto base = static_cast<std::uint32_t>(part.vertexCount);
        appendBytes(part.positions, m_geometry.positions);
        appendBytes(part.normals, m_geometry.normals);
        for (std::size_t k = 0; k < 3; ++k)
        {
            // The first vertices set the bounds outright, so the initial values never take part.
            // vertexCount may rise only after this loop.
            part.minimum[k] = part.vertexCount == 0
                                  ? m_geometry.minimum[k]
                                  : std::min(part.minimum[k], m_geometry.minimum[k]);
            part.maximum[k] = part.vertexCount == 0
                                  ? m_geometry.maximum[k]
                                  : std::max(part.maximum[k], m_geometry.maximum[k]);
        }
        part.vertexCount += m_geometry.positions.size() / 3;
        const std::size_t at = part.indices.size();
        part.indices.resize(at + m_geometry.indices.size() * sizeof(std::uint32_t));
        auto* out = reinterpret_cast<std::uint32_t*>(part.indices.data() + at);
        for (const std::uint32_t index : m_geometry.indices)
            *out++ = base + index;
        part.triangles += m_geometry.indices.size() / 3;
    }

    const GltfScenePlan& m_plan;
    AcGePoint3d m_origin;
    double m_creaseAngle;
    TriangleGeometry m_geometry;
    std::vector<const CPolygon*> m_faces;
};
} // namespace

GltfScenePlan planGltfScene(const SceneContent& scene)
{
    GltfScenePlan plan;
    // Vertex accessors come first, two per layer, and index accessors follow: with 3 layers the
    // former are 0 to 5 and the first index accessor is 6. This is the order in which GltfDocument
    // joins its two accessor arrays.
    std::size_t indexAccessor = 2 * scene.layers.size();
    for (std::size_t l = 0; l < scene.layers.size(); ++l)
    {
        const SceneContent::Layer& layer = scene.layers[l];
        GltfLayerPlan layerPlan;
        // The plan points into the scene, which must stay alive and unchanged until the layers are
        // made.
        layerPlan.layer = &layer;
        layerPlan.firstNode = plan.nodeCount;
        layerPlan.firstMesh = plan.meshCount;
        layerPlan.firstIndexAccessor = indexAccessor;
        layerPlan.firstIndexByte = plan.indexBytes;
        layerPlan.positionAccessor = 2 * l;
        layerPlan.normalAccessor = 2 * l + 1;
        for (const SceneContent::Entity& entity : layer.entities)
        {
            countShapes(*entity.mesh, plan);
            bool hasMesh = false;
            for (const int tableIndex : entity.mesh->materials)
            {
                const std::size_t triangles = trianglesOf(*entity.mesh, tableIndex);
                if (triangles == 0)
                    continue;
                hasMesh = true;
                ++indexAccessor;
                plan.indexBytes += triangles * 3 * sizeof(std::uint32_t);
                // emplace() succeeds only the first time an index is seen, so materials 7, 2, 7
                // give the list 7, 2 with 7 at place 0 and 2 at place 1.
                if (plan.materialOf.emplace(tableIndex, plan.materials.size()).second)
                    plan.materials.push_back(tableIndex);
            }
            plan.meshCount += hasMesh ? 1 : 0;
        }
        // One node per entity and one for the layer itself.
        plan.nodeCount += layer.entities.size() + 1;
        plan.layers.push_back(layerPlan);
    }
    plan.indexAccessorCount = indexAccessor - 2 * scene.layers.size();
    return plan;
}

std::vector<GltfLayerPart> makeGltfLayers(const SceneContent& scene, const GltfScenePlan& plan,
                                          const AcGePoint3d& origin)
{
    // Sized before the threads start, so each one writes to its own elements and nothing is moved
    // meanwhile.
    std::vector<GltfLayerPart> parts(plan.layers.size());
    // The largest layers first, so that no thread is left with a big one at the end.
    std::vector<std::size_t> order(plan.layers.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Size is judged by the number of entities. The order decides only who is built first; each
    // result is stored under its layer's own index.
    std::sort(
        order.begin(), order.end(),
        [&plan](std::size_t a, std::size_t b)
        { return plan.layers[a].layer->entities.size() > plan.layers[b].layer->entities.size(); });
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::atomic<bool> failed{false};
    auto work = [&]
    {
        LayerMaker maker(plan, origin, scene.creaseAngle);
        try
        {
            // next++ hands each position to exactly one thread. After a failure, no thread takes
            // on another layer.
            for (std::size_t i = next++; i < order.size() && !failed; i = next++)
                maker.make(plan.layers[order[i]], parts[order[i]]);
        }
        catch (...)
        {
            // An exception that left a helper thread would end the program, so it is kept for the
            // caller. Only the first thread to fail gets past exchange() and writes `failure`.
            if (!failed.exchange(true))
                failure = std::current_exception();
        }
    };
    // hardware_concurrency() may return 0, hence the lower bound of 1. Threads are capped at 8 and
    // at the number of layers.
    const std::size_t threads = std::min<std::size_t>(
        std::max(1u, std::thread::hardware_concurrency()), std::min<std::size_t>(order.size(), 8));
    std::vector<std::thread> helpers;
    // Starts at 1 because the calling thread works too: 8 threads mean 7 helpers. Without layers
    // none is started and work() returns at once.
    for (std::size_t t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers)
        helper.join();
    // Read only after the joins, when no helper can still be writing it.
    if (failure)
        std::rethrow_exception(failure);
    return parts;
}
