// The capture of one export in parts on every processor, handed over in drawing order.
#include "capture/CstStreamVrmlParts.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#include "capture/CRemadeMeshes.h"
#include "capture/CstStreamVrml.h"
#include "host/win/ParallelIndex.h"
#include "host/win/Processors.h"
#include "model/CMesh.h"
#include "model/MaterialManager.h"
#include "vrml/CstImpStreamVrml.h"

namespace
{
struct Part
{
    std::span<AcDbEntity* const> entities;
    std::unique_ptr<CstStreamVrml> stream;
    std::size_t firstEntity = 0; // its first entity's place among the export's
    MaterialManager materials{MaterialManager::Matching::kIdentical};
    // When the meshes are made again while the file is written: what the part recorded of them.
    CRemadeMeshes::PartRecords records;
    std::exception_ptr failure; // what streaming the part threw
    bool done = false;          // under the lock of the parts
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

// On any of the threads: the part's entities through a stream of its own, its materials in its
// own table. With `recordOnly`, the part's meshes are only counted (CstImpStreamVrmlCapture's
// counting: the materials enter the table as they would, but no geometry is kept), recorded and
// let go.
void streamPart(const CstStreamVrml& model, Part& part, bool recordOnly)
{
    part.stream = model.newPartStream();
    const ThreadMaterialTable table(part.materials);
    if (!recordOnly)
    {
        for (AcDbEntity* entity : part.entities)
            part.stream->stream(entity, 1);
        return;
    }
    // A mesh is complete once the next one starts (the entities that join a mesh follow the one
    // that starts it): it is recorded and let go then, so that a part holds one mesh at a time.
    CstImpStreamVrmlCapture& captured = part.stream->writer()->capture();
    captured.setCounting(true);
    std::size_t newestStart = 0;
    const auto recordComplete = [&](bool all)
    {
        const int complete = captured.meshes().length() - (all ? 0 : 1);
        for (int i = 0; i < complete; ++i)
            part.records.add(newestStart, *captured.meshes()[i], captured.tallyOf(i));
        captured.discardMeshes(!all);
    };
    for (std::size_t i = 0; i < part.entities.size(); ++i)
    {
        const int before = captured.meshes().length();
        part.stream->stream(part.entities[i], 1);
        if (captured.meshes().length() == before)
            continue;
        recordComplete(false);
        newestStart = part.firstEntity + i;
    }
    recordComplete(true);
    part.records.endEntity = part.firstEntity + part.entities.size();
}

// On the calling thread, in drawing order: the part's materials into the process-wide table, its
// meshes renumbered to match and handed to `stream`'s writer (or what it recorded of them to
// `remade`), its counts added to `stream`'s.
void handOverPart(CstStreamVrml& stream, MaterialManager& table, Part& part, CRemadeMeshes* remade)
{
    const std::vector<int> numbers = part.materials.enterInto(table);
    CstImpStreamVrmlCapture& captured = part.stream->writer()->capture();
    if (!MaterialManager::keepsIndices(numbers))
        for (CMesh* mesh : captured.meshes())
            mesh->renumberMaterials(numbers);
    captured.moveMeshesTo(stream.writer()->capture());
    if (remade != nullptr)
    {
        remade->append(part.records);
        part.records = CRemadeMeshes::PartRecords{};
    }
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

// Whether the meshes can be left to be made again while the file is written: a large export by
// a writer that writes from a source, into which nothing was captured yet. On any number of
// processors: what a mesh takes is then freed once its text is made, instead of every mesh of the
// drawing staying until the end of the file.
bool remakePossible(const CstStreamVrml& stream, std::size_t entityCount, const CaptureParts& parts)
{
    const CstImpStreamVrml* writer = stream.writer();
    return entityCount > parts.entitiesPerPart && writer != nullptr &&
           writer->writesFromMeshSource() && writer->meshCount() == 0 &&
           materialManager() != nullptr && CRemadeMeshes::canNumber(entityCount);
}

bool partsPossible(const CstStreamVrml& stream, std::size_t entityCount, const CaptureParts& parts)
{
    return parts.threads > 1 && entityCount > parts.entitiesPerPart && stream.writer() != nullptr &&
           stream.writer()->capturesInParts() && materialManager() != nullptr;
}

// One capture in parts. Every thread, the calling one included, takes the next part not yet
// taken and streams it; the calling thread also hands the parts over in drawing order as they
// are done, and streams a part itself rather than wait while the next one to hand over is still
// being streamed. Plain threads, a counter and a lock: what orders the parts is plain to the
// thread sanitizer too.
class CPartsRun
{
  public:
    // With `remade`, the meshes are recorded there and let go.
    CPartsRun(CstStreamVrml& stream, std::span<AcDbEntity* const> entities, const CaptureParts& how,
              CRemadeMeshes* remade)
        : m_stream(stream), m_threads(std::max(how.threads, 1u)), m_remade(remade)
    {
        const auto spans = cutIntoParts(entities, stream.writer()->capture(),
                                        std::max<std::size_t>(how.entitiesPerPart, 1));
        m_parts = std::vector<Part>(spans.size());
        for (std::size_t i = 0; i < spans.size(); ++i)
        {
            m_parts[i].entities = spans[i];
            m_parts[i].firstEntity = static_cast<std::size_t>(spans[i].data() - entities.data());
        }
    }

    std::size_t run(const std::function<bool(std::size_t)>& afterParts)
    {
        std::exception_ptr failure;
        forEachIndex(std::min<std::size_t>(m_threads, m_parts.size()),
                     [&](std::size_t thread)
                     {
                         if (thread != 0)
                             streamParts(false);
                         else
                             failure = handOverInOrder(afterParts);
                     });
        if (failure)
            std::rethrow_exception(failure);
        return m_streamed;
    }

  private:
    // Streams parts not yet taken until none is left or the run stops; with `once`, one part at
    // most. False when there was none to take.
    bool streamParts(bool once)
    {
        bool took = false;
        while (!m_stop.load(std::memory_order_relaxed))
        {
            const std::size_t i = m_next.fetch_add(1, std::memory_order_relaxed);
            if (i >= m_parts.size())
                break;
            took = true;
            Part& part = m_parts[i];
            try
            {
                streamPart(m_stream, part, m_remade != nullptr);
            }
            catch (...)
            {
                part.failure = std::current_exception();
            }
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                part.done = true;
            }
            m_doneChanged.notify_all();
            if (once)
                break;
        }
        return took;
    }

    // On the calling thread: the parts into the stream in drawing order. Answers what streaming
    // or handing over a part threw, or null. After that, or once afterParts says no, the other
    // threads take no further parts.
    std::exception_ptr handOverInOrder(const std::function<bool(std::size_t)>& afterParts)
    {
        MaterialManager& table = *materialManager();
        std::exception_ptr failure;
        for (Part& part : m_parts)
        {
            waitUntilDone(part);
            failure = part.failure;
            if (failure)
                break;
            try
            {
                handOverPart(m_stream, table, part, m_remade);
                m_streamed += part.entities.size();
                if (!afterParts(part.entities.size()))
                    break;
            }
            catch (...)
            {
                failure = std::current_exception();
                break;
            }
        }
        m_stop.store(true, std::memory_order_relaxed);
        return failure;
    }

    void waitUntilDone(const Part& part)
    {
        for (;;)
        {
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                if (part.done)
                    return;
            }
            if (!streamParts(true))
                break;
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        m_doneChanged.wait(lock, [&part] { return part.done; });
    }

    CstStreamVrml& m_stream;
    unsigned m_threads;
    CRemadeMeshes* m_remade;
    std::vector<Part> m_parts;
    std::atomic<std::size_t> m_next{0};
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_doneChanged;
    std::size_t m_streamed = 0;
};
} // namespace

bool remakesMeshesWhileWriting(const CstStreamVrml& stream, std::size_t entityCount)
{
    return remakePossible(stream, entityCount, CaptureParts{});
}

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
    if (remakePossible(stream, entities.size(), how))
    {
        auto remade = std::make_unique<CRemadeMeshes>(stream, entities);
        CPartsRun run(stream, entities, how, remade.get());
        const std::size_t streamed = run.run(afterParts);
        stream.writer()->setMeshSource(std::move(remade));
        return streamed;
    }
    if (!partsPossible(stream, entities.size(), how))
        return streamOneAfterAnother(stream, entities, afterParts);
    CPartsRun run(stream, entities, how, nullptr);
    return run.run(afterParts);
}
