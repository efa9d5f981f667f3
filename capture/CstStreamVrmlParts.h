#pragma once
#include <cstddef>
#include <functional>
#include <span>

class AcDbEntity;
class CstStreamVrml;

// Streams the entities of one export through `stream` on every processor the process may use,
// with the result of stream.stream(entity, 1) called for each in turn: the same meshes in the
// same order, the same material numbers in the process-wide table, the same counts and problems.
//
// The entities are cut into parts that each begin with an entity that starts a mesh (one that
// lies in the current space; the ones after it that do not join its mesh). Each part is streamed
// on some thread by a stream of its own (CstStreamVrml::newPartStream), whose meshes number their
// materials in a table of the part; in drawing order the parts' materials then enter the
// process-wide table, their meshes are renumbered and handed to `stream`'s writer, and their
// counts are added to `stream`'s.
//
// When the writer writes from a source (CstImpStreamVrml::writesFromMeshSource) and holds no mesh
// yet, a part records its meshes (the entity that starts each, its layer and size,
// capture/CRemadeMeshes.h) and lets them go instead, on any number of processors: the writer
// gets the record as its source and makes the meshes again, a batch at a time, while it writes
// the file, so that a drawing's meshes are never all held at once. The material table is then
// complete before the first mesh is written, as the file's material numbers need.
//
// `afterParts(count)` is called on the calling thread whenever a part of `count` entities has
// been handed over (about every thousand entities); when it answers false, no further parts are
// streamed or handed over (the meshes of those handed over stay). Something a part throws
// (memory running out) reaches the caller once the threads have stopped.
//
// Otherwise, when the writer cannot be fed in parts (CstImpStreamVrml::capturesInParts), without
// the process-wide material table, and with one thread, the entities are streamed one after
// another on the calling thread. `entities` must hold no null, and stay open for read until the
// file is written.
// Answers how many entities were streamed.
std::size_t streamInParts(CstStreamVrml& stream, std::span<AcDbEntity* const> entities,
                          const std::function<bool(std::size_t count)>& afterParts);

// Whether streamInParts(stream, entities, ...) with `entityCount` entities leaves the meshes to be
// made again while the file is written (the writer's source is then set).
bool remakesMeshesWhileWriting(const CstStreamVrml& stream, std::size_t entityCount);

// How the entities are cut and spread: the threads (by default the processors the process may
// use) and the entities a part holds at least.
struct CaptureParts
{
    unsigned threads = 1;
    std::size_t entitiesPerPart = 1024;
};
std::size_t streamInParts(CstStreamVrml& stream, std::span<AcDbEntity* const> entities,
                          const std::function<bool(std::size_t count)>& afterParts,
                          const CaptureParts& parts);
