#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "host/db/AcDbObjectId.h"

// What the drawing view draws of one drawing: triangles and line segments in the drawing's world
// coordinates less `origin` (single precision keeps about seven digits, which a survey drawing
// far from the origin would lose), each piece tagged with the entity of the current space it
// belongs to. Built once per change of the drawing (DrawingSceneBuilder); the GPU buffers are
// copies of `triangles` and `segments`.
class DrawingScene
{
  public:
    // One corner of a triangle: position, the triangle's unit normal and its colour as
    // 0xAABBGGRR (red in the low byte, as the host's colour values).
    struct FaceVertex
    {
        std::array<float, 3> position;
        std::array<float, 3> normal;
        std::uint32_t rgba;
    };
    // One end of a segment of a wire.
    struct WireVertex
    {
        std::array<float, 3> position;
        std::uint32_t rgba;
    };
    // An entity of the current space: its pieces are the vertex ranges [firstFace, firstFace +
    // faceVertexCount) of `triangles` and [firstWire, firstWire + wireVertexCount) of `segments`
    // (block contents included), and the box around them.
    struct Entity
    {
        AcDbObjectId id;
        std::uint32_t firstFace = 0;
        std::uint32_t faceVertexCount = 0;
        std::uint32_t firstWire = 0;
        std::uint32_t wireVertexCount = 0;
        std::array<float, 3> boxMin{};
        std::array<float, 3> boxMax{};
    };

    // Subtracted from every world point; the centre of the drawing's pieces.
    std::array<double, 3> origin{};
    // Three vertices per triangle.
    std::vector<FaceVertex> triangles;
    // Two vertices per segment.
    std::vector<WireVertex> segments;
    // Only entities that yielded a piece, in the order of the current space.
    std::vector<Entity> entities;

    bool isEmpty() const { return entities.empty(); }
    // The box of every piece (relative to `origin`); an empty scene gives a unit box at 0.
    std::array<float, 3> boxMin() const;
    std::array<float, 3> boxMax() const;
    // The index in `entities` of the entity with `id`; -1 when it has no piece.
    int indexOf(AcDbObjectId id) const;
};
