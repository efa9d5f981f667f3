// The capture of one export in parts on every processor, handed over in drawing order.
#include "capture/CstStreamVrmlParts.h"

#include <algorithm>
#include <memory>
#include <new>
#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/task_arena.h>
#include <vector>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

#include "capture/CstStreamVrml.h"
#include "host/win/Processors.h"
#include "model/CMesh.h"
#include "model/MaterialManager.h"
#include "vrml/CstImpStreamVrml.h"

namespace
{
// Parts per thread in one wave: enough to even out parts of unequal cost, few enough that the
// calling thread reports progress and sees a break often.
constexpr std::size_t kPartsPerThread = 4;

// oneTBB's tasks start and end inside its library, where ThreadSanitizer cannot see it: these say
// to it what the library orders. Nothing in other builds.
void handOver([[maybe_unused]] const void* what)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(const_cast<void*>(what));
#endif
}
void takeOver([[maybe_unused]] const void* what)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(const_cast<void*>(what));
#endif
}

struct Part
{
    std::span<AcDbEntity* const> entities;
    std::unique_ptr<CstStreamVrml> stream;
    MaterialManager materials{MaterialManager::Matching::kIdentical};
};

// The parts, each from an entity that starts a mesh up to the next such entity at least
// `partEntities` further on.
std::vector<std::span<AcDbEntity* const>> cutIntoParts(std::span<AcDbEntity* const> entities,
                                                       const CstImpStreamVrmlCapture& capture,
                                                       std::size_t partEntities)
{
    std::vector<std::span<AcDbEntity* const>> parts;
    std::size_t begin = 0;
    while (begin < entities.size())
    {
        std::size_t end = std::min(entities.size(), begin + partEntities);
        while (end < entities.size() && !capture.startsMesh(entities[end]))
            ++end;
        parts.push_back(entities.subspan(begin, end - begin));
        begin = end;
    }
    return parts;
}

// On a thread of the pool: the part's entities through a stream of its own, its materials in its
// own table.
void streamPart(const CstStreamVrml& model, Part& part)
{
    part.stream = model.newPartStream();
    const ThreadMaterialTable table(part.materials);
    for (AcDbEntity* entity : part.entities)
        part.stream->stream(entity, 1);
}

// On the calling thread, in drawing order: the part's materials into the process-wide table, its
// meshes renumbered to match and handed to `stream`'s writer, its counts added to `stream`'s.
void handOverPart(CstStreamVrml& stream, MaterialManager& table, Part& part)
{
    std::vector<int> numbers(static_cast<std::size_t>(part.materials.size()));
    bool renumbered = false;
    for (int i = 0; i < part.materials.size(); ++i)
    {
        MaterialData material;
        part.materials.getAt(i, material);
        const int found = table.find(material);
        numbers[static_cast<std::size_t>(i)] = found != -1 ? found : table.add(material);
        renumbered = renumbered || numbers[static_cast<std::size_t>(i)] != i;
    }
    CstImpStreamVrmlCapture& captured = part.stream->writer()->capture();
    if (renumbered)
        for (CMesh* mesh : captured.meshes())
            mesh->renumberMaterials(numbers);
    captured.moveMeshesTo(stream.writer()->capture());
    stream.addCountsOf(*part.stream);
    part.stream.reset();
}

std::size_t streamOneAfterAnother(CstStreamVrml& stream, std::span<AcDbEntity* const> entities,
                                  const std::function<bool(std::size_t)>& afterParts)
{
    std::size_t streamed = 0;
    for (AcDbEntity* entity : entities)
    {
        stream.stream(entity, 1);
        ++streamed;
        if (!afterParts(1))
            break;
    }
    return streamed;
}

bool partsPossible(const CstStreamVrml& stream, std::size_t entityCount, const CaptureParts& parts)
{
    return parts.threads > 1 && entityCount > parts.entitiesPerPart && stream.writer() != nullptr &&
           stream.writer()->capturesInParts() && materialManager() != nullptr;
}
} // namespace

std::size_t streamInParts(CstStreamVrml& stream, std::span<AcDbEntity* const> entities,
                          const std::function<bool(std::size_t count)>& afterParts)
{
    return streamInParts(stream, entities, afterParts,
                         CaptureParts{.threads = processorsForThisProcess()});
}

std::size_t streamInParts(CstStreamVrml& stream, std::span<AcDbEntity* const> entities,
                          const std::function<bool(std::size_t count)>& afterParts,
                          const CaptureParts& how)
{
    if (!partsPossible(stream, entities.size(), how))
        return streamOneAfterAnother(stream, entities, afterParts);

    const unsigned threads = how.threads;
    MaterialManager& table = *materialManager();
    const std::vector<std::span<AcDbEntity* const>> spans = cutIntoParts(
        entities, stream.writer()->capture(), std::max<std::size_t>(how.entitiesPerPart, 1));
    const std::size_t wave = kPartsPerThread * threads;
    std::size_t streamed = 0;
    bool going = true;
    // The pool's threads end with the capture: the module may be unloaded after the export, and
    // threads running in a library that is gone crash the host.
    tbb::task_scheduler_handle scheduler{tbb::attach{}};
    {
        tbb::task_arena arena(static_cast<int>(threads));
        for (std::size_t first = 0; going && first < spans.size(); first += wave)
        {
            std::vector<Part> parts(std::min(wave, spans.size() - first));
            for (std::size_t i = 0; i < parts.size(); ++i)
                parts[i].entities = spans[first + i];
            handOver(parts.data());
            arena.execute(
                [&]
                {
                    tbb::parallel_for(
                        tbb::blocked_range<std::size_t>(0, parts.size(), 1),
                        [&](const tbb::blocked_range<std::size_t>& range)
                        {
                            takeOver(parts.data());
                            for (std::size_t i = range.begin(); i != range.end(); ++i)
                            {
                                streamPart(stream, parts[i]);
                                handOver(&parts[i]);
                            }
                        },
                        tbb::simple_partitioner());
                });
            for (Part& part : parts)
            {
                takeOver(&part);
                handOverPart(stream, table, part);
                streamed += part.entities.size();
                going = going && afterParts(part.entities.size());
            }
        }
    }
    tbb::finalize(scheduler, std::nothrow);
    return streamed;
}
