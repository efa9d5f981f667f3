#pragma once
#include <cstdint>
#include <span>
#include <string>

class CstImpStreamVrmlCapture;
class MaterialManager;

// The meshes of one export, made again from the entities a batch at a time while the file is
// written, so that the writer holds the meshes of the batches in flight rather than every mesh of
// the drawing from the capture to the end of the file. What the writer needs of every mesh before
// it is made (its layer, to order the file, and its size, to cut the batches) is kept per mesh.
class CMeshSource
{
  public:
    struct MeshInfo
    {
        const std::wstring* layer = nullptr; // its layer's name, kept for the whole export
        std::uint32_t size = 0;              // its faces, wires and texts
    };
    // The 2D content of all the meshes, for the export's report.
    struct FlatTally
    {
        unsigned long wires = 0;
        unsigned long texts = 0;
        unsigned long meshesWithoutFaces = 0; // with wires or texts but not one face
    };

    virtual ~CMeshSource() = default;

    // Every mesh, in drawing order.
    virtual std::span<const MeshInfo> meshes() const = 0;
    virtual const FlatTally& flatTally() const = 0;
    // Makes the meshes `which` (indices into meshes()) again and appends them in that order to
    // `into`, with their hyperlinks: the meshes the capture made, except that their materials are
    // numbered in `table` (a table of the batch, MaterialManager::Matching::kIdentical). On any
    // thread, several batches at once.
    virtual void remake(std::span<const std::uint32_t> which, CstImpStreamVrmlCapture& into,
                        MaterialManager& table) const = 0;
};
