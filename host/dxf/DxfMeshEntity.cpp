/*
 * Builds an AcDbSubDMesh from one MESH record. The same codes mean different things depending on
 * where they stand, so readDxfMesh tracks the current Part and takes coordinates and 90 values
 * only in the matching one. The lists grow with the values found, and reportCount compares them
 * with the declared counts at the end.
 */
#include "host/dxf/DxfMeshEntity.h"

#include "host/db/AcDbSubDMesh.h"

namespace
{
// What the 10/20/30 and 90 values at hand belong to.
enum class Part
{
    kBefore,   // proxy graphics, the entity's own groups
    kVertices, // after 92
    kFaces,    // after 93
    kAfter,    // edges, creases and overrides
};

void reportCount(DxfReadContext& context, const DxfTag* declared, std::size_t found,
                 const char* what)
{
    if (declared == nullptr)
        return;
    const std::int64_t count = context.integer(*declared);
    if (count != static_cast<std::int64_t>(found))
        context.warning(*declared, "MESH declares " + std::to_string(count) + " " + what +
                                       " and holds " + std::to_string(found));
}
} // namespace

std::unique_ptr<AcDbEntity> readDxfMesh(const DxfRecord& record, DxfReadContext& context)
{
    auto mesh = std::make_unique<AcDbSubDMesh>();
    AcDbSubDMeshData& d = *mesh->dataForWrite();
    Part part = Part::kBefore;
    const DxfTag* vertexCount = nullptr;
    const DxfTag* faceListSize = nullptr;
    AcGePoint3d* vertex = nullptr;
    for (const DxfTag& tag : record.tags)
    {
        // Group 1001 starts the extended data, whose values must not be read as mesh data.
        if (tag.code == 1001)
            break;
        switch (tag.code)
        {
        case 91:
            d.smoothLevel = static_cast<int>(context.integerIn(tag, 0, 255));
            break;
        case 92:
            part = Part::kVertices;
            vertexCount = &tag;
            break;
        case 93:
            part = Part::kFaces;
            faceListSize = &tag;
            break;
        case 94:
        case 95:
            part = Part::kAfter;
            break;
        case 10:
            if (part == Part::kVertices)
            {
                // Growing the list may move its elements, so the pointer is renewed with each 10
                // group and serves only the 20 and 30 groups that follow it.
                vertex = &d.vertices.emplace_back();
                vertex->x = context.real(tag);
            }
            break;
        case 20:
        case 30:
            // A 20 or 30 group before the first 10 group of the list has no vertex to go to and is
            // dropped.
            if (part == Part::kVertices && vertex != nullptr)
                (*vertex)[static_cast<unsigned>(tag.code / 10 - 1)] = context.real(tag);
            break;
        case 90:
            if (part == Part::kFaces)
                d.faceArray.push_back(
                    static_cast<Adesk::Int32>(context.integerIn(tag, INT32_MIN, INT32_MAX)));
            break;
        default:
            break;
        }
    }
    reportCount(context, vertexCount, d.vertices.size(), "vertices");
    // Group 93 counts list values, not faces: a single quad is 4, 0, 1, 2, 3, so it declares 5.
    reportCount(context, faceListSize, d.faceArray.size(), "face list values");
    return mesh;
}
