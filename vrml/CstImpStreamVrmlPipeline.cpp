// The entity nodes of a file in an ordered parallel pipeline (oneTBB): the meshes, in layer
// order, go in batches through
//   1. a serial stage in file order that takes the next meshes into a batch;
//   2. a parallel stage that makes the batch's meshes again when a source makes them
//      (CMeshSource), so that only the batches in flight hold meshes;
//   3. a serial stage in file order that decides everything that depends on what came before:
//      the remade meshes' material numbers in the process-wide table, where layer nodes open and
//      close, each appearance's material number and whether it is defined (DEF) or used (USE),
//      the names that hide a material's name;
//   4. a parallel stage that writes each batch's nodes into the text buffer of a formatter of its
//      own (a writer of this class with the file's settings), following that plan, and frees the
//      remade meshes;
//   5. a serial stage in file order that hands the buffers on to the output (and so to the block
//      compressor when the file is compressed).
// The bytes are those of the node functions run one after the other, on any number of
// processors.
#include "vrml/CstImpStreamVrml.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <new>
#include <system_error>
#include <tbb/global_control.h>
#include <tbb/parallel_pipeline.h>
#include <tbb/task_arena.h>
#include <thread>

#include "host/win/Processors.h"
#include "model/CFlatContent.h"
#include "model/CMesh.h"
#include "model/MaterialManager.h"
#include "vrml/CMeshSource.h"
#include "vrml/ExportBreak.h"

struct CstImpStreamVrml::ShapePlan
{
    MaterialData material;
    int number = 0; // MaterialN; 0 when the table does not hold the material (no appearance)
    bool use = false;
};

// One batch of meshes and its plan.
struct CstImpStreamVrml::Batch
{
    struct MeshPlan
    {
        const CMesh* mesh = nullptr;
        const AnchorInfo* anchor = nullptr;
        bool closeLayer = false; // the layer node before it ends first
        bool openLayer = false;  // its layer node begins before it
    };
    // The meshes taken, in file order, each with its layer's rank; from a source, the indices
    // of the meshes it makes again into `remade`, with their materials in `remadeMaterials`.
    std::vector<const CMesh*> taken;
    std::vector<int> ranks;
    std::vector<std::uint32_t> toRemake;
    std::unique_ptr<CstImpStreamVrmlCapture> remade;
    std::unique_ptr<MaterialManager> remadeMaterials;
    // The plan.
    std::vector<MeshPlan> meshes;
    std::vector<ShapePlan> shapes; // every mesh's shapes, in order
    int startDepth = 0;
    CstImpStreamVrml* formatter = nullptr;

    void clear()
    {
        taken.clear();
        ranks.clear();
        toRemake.clear();
        remade.reset();
        remadeMaterials.reset();
        meshes.clear();
        shapes.clear();
    }
    const AnchorInfo* anchorOf(const CMesh* mesh, const CstImpStreamVrmlCapture& own) const
    {
        return remade != nullptr ? remade->anchorOf(mesh) : own.anchorOf(mesh);
    }
};

namespace
{
// Objects made up front and lent to the pipeline's threads in turn: the batches in flight and
// their formatters. All stay owned here, so that none is lost when the pipeline stops early on an
// exception.
template <typename T> class Pool
{
  public:
    template <typename Make> Pool(std::size_t count, Make make)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            m_all.push_back(make());
            m_free.push_back(m_all.back().get());
        }
    }
    T* take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        T* object = m_free.back();
        m_free.pop_back();
        return object;
    }
    void give(T* object)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_free.push_back(object);
    }

  private:
    std::vector<std::unique_ptr<T>> m_all;
    std::vector<T*> m_free;
    std::mutex m_mutex;
};
} // namespace

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace
{
// oneTBB orders the stages (each serial stage one batch at a time, a batch's stages one after the
// other) inside its library, where ThreadSanitizer cannot see it: these say the same to it.
// Nothing in other builds.
void handOver([[maybe_unused]] void* what)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(what);
#endif
}
void takeOver([[maybe_unused]] void* what)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(what);
#endif
}

// A batch ends after this many faces or meshes: large enough that handing it on costs little
// against writing it, small enough that every processor gets batches of a drawing of a few
// thousand entities.
constexpr std::size_t kBatchFaces = 4096;
constexpr std::size_t kBatchMeshes = 512;
} // namespace

void CstImpStreamVrml::writeLayersInPipeline(const LayerOrder& order)
{
    const unsigned threads = processorsForThisProcess();
    // Two batches per thread keep the threads busy while the first in line is written out.
    const std::size_t tokens = 2 * static_cast<std::size_t>(threads);
    // Formatters are made on the calling thread: a writer takes the host's database there.
    const int decimalPlaces = numbers().decimalPlaces();
    Pool<CstImpStreamVrml> formatters(tokens,
                                      [decimalPlaces]
                                      {
                                          auto formatter = std::make_unique<CstImpStreamVrml>();
                                          formatter->takeSettings();
                                          formatter->numbers().setDecimalPlaces(decimalPlaces);
                                          return formatter;
                                      });
    Pool<Batch> batches(tokens, [] { return std::make_unique<Batch>(); });
    m_layerOpen = false;
    m_layerRank = 0;
    const int rootDepth = depth();
    std::size_t next = 0;
    std::atomic<std::size_t> meshesWritten{0};
    out().flush();

    // For the sanitizer: what the calling thread set up, each serial stage's turns, the end.
    char started = 0, selecting = 0, planning = 0, handing = 0, ended = 0;
    handOver(&started);
    // 1. In file order: the next meshes.
    const auto select = [&](tbb::flow_control& control) -> Batch*
    {
        takeOver(&started);
        takeOver(&selecting);
        Batch* batch = batches.take();
        // A break asked by the user ends the pipeline; the sink gives the file up.
        const bool selected = !isExportBreakRequested() && selectBatch(order, next, *batch);
        handOver(&selecting);
        handOver(&ended);
        if (!selected)
        {
            batch->clear();
            batches.give(batch);
            control.stop();
            return nullptr;
        }
        handOver(batch);
        return batch;
    };
    // A middle stage: `work` on each batch, after the batch's stage before it and, for a serial
    // stage (with its own `turn`), after its work on the batch before.
    const auto stage = [&started](char* turn, auto work)
    {
        return [&started, turn, work](Batch* batch)
        {
            takeOver(&started);
            if (turn != nullptr)
                takeOver(turn);
            takeOver(batch);
            work(*batch);
            if (turn != nullptr)
                handOver(turn);
            handOver(batch);
            return batch;
        };
    };
    // 2. On any thread: the meshes a source makes.
    const auto remake = stage(nullptr, [this](Batch& batch) { remakeBatch(batch); });
    // 3. In file order: the plan.
    const auto plan = stage(&planning,
                            [this, rootDepth](Batch& batch)
                            {
                                batch.startDepth = rootDepth + (m_layerOpen ? 2 : 0);
                                renumberRemadeBatch(batch);
                                planBatch(batch);
                            });
    // 4. On any thread: its text; the remade meshes are not needed after it.
    const auto format = stage(nullptr,
                              [&formatters](Batch& batch)
                              {
                                  batch.formatter = formatters.take();
                                  batch.formatter->formatBatch(batch);
                                  batch.meshes.clear();
                                  batch.remade.reset();
                              });
    // 5. In file order: the text to the output, the formatter and the batch back to their pools.
    const auto hand = [&](Batch* batch)
    {
        takeOver(&started);
        takeOver(&handing);
        takeOver(batch);
        CstImpStreamVrml& formatter = *batch->formatter;
        out().handOn(formatter.out().bytes());
        numbers().setUnwritableCount(numbers().unwritableCount() +
                                     formatter.numbers().unwritableCount());
        const WrittenCounts& written = formatter.writtenCounts();
        m_written.entityNodes += written.entityNodes;
        m_written.shapes += written.shapes;
        m_written.faces += written.faces;
        m_written.points += written.points;
        formatter.out().clear();
        formatters.give(&formatter);
        meshesWritten.fetch_add(batch->taken.size(), std::memory_order_relaxed);
        batch->clear();
        batches.give(batch);
        handOver(&handing);
        handOver(&ended);
    };

    // The pipeline's threads end with it, as the compressor's do, also when a stage throws
    // (memory running out): the module may be unloaded after the export, and threads running in a
    // library that is gone crash the host.
    const auto run = [&]
    {
        tbb::task_scheduler_handle scheduler{tbb::attach{}};
        std::exception_ptr failure;
        {
            tbb::task_arena arena(static_cast<int>(threads));
            try
            {
                arena.execute(
                    [&]
                    {
                        using tbb::filter_mode;
                        tbb::parallel_pipeline(
                            tokens,
                            tbb::make_filter<void, Batch*>(filter_mode::serial_in_order, select) &
                                tbb::make_filter<Batch*, Batch*>(filter_mode::parallel, remake) &
                                tbb::make_filter<Batch*, Batch*>(filter_mode::serial_in_order,
                                                                 plan) &
                                tbb::make_filter<Batch*, Batch*>(filter_mode::parallel, format) &
                                tbb::make_filter<Batch*, void>(filter_mode::serial_in_order, hand));
                    });
            }
            catch (...)
            {
                failure = std::current_exception();
            }
        }
        tbb::finalize(scheduler, std::nothrow);
        if (failure)
            std::rethrow_exception(failure);
    };
    if (m_meshSource != nullptr && m_writeProgress)
        runReportingProgress(run, meshesWritten);
    else
        run();
    takeOver(&ended);
    out().setDepth(rootDepth + (m_layerOpen ? 2 : 0));
    if (m_layerOpen)
        closeGroup();
}

// Runs the pipeline on a thread of its own while this one reports its progress: the host's
// status bar belongs to the thread that called write(), and the pipeline's stages run on any.
void CstImpStreamVrml::runReportingProgress(const std::function<void()>& run,
                                            const std::atomic<std::size_t>& meshesWritten)
{
    std::mutex mutex;
    std::condition_variable changed;
    bool finished = false;
    std::exception_ptr failure;
    std::thread runner;
    try
    {
        runner = std::thread(
            [&]
            {
                try
                {
                    run();
                }
                catch (...)
                {
                    failure = std::current_exception();
                }
                const std::lock_guard<std::mutex> lock(mutex);
                finished = true;
                changed.notify_all();
            });
    }
    catch (const std::system_error&)
    {
        // No thread to be had: the file is written here, without progress on the way.
        run();
        m_writeProgress(meshesWritten.load(std::memory_order_relaxed));
        return;
    }
    std::size_t reported = 0;
    for (bool done = false; !done;)
    {
        {
            std::unique_lock<std::mutex> lock(mutex);
            done = changed.wait_for(lock, std::chrono::milliseconds(50), [&] { return finished; });
        }
        const std::size_t written = meshesWritten.load(std::memory_order_relaxed);
        if (written != reported || done)
            m_writeProgress(written);
        reported = written;
    }
    runner.join();
    if (failure)
        std::rethrow_exception(failure);
}

// Takes the meshes from place `next` of the file order on into `batch`, until it holds enough
// faces or meshes. False when no mesh is left.
bool CstImpStreamVrml::selectBatch(const LayerOrder& order, std::size_t& next, Batch& batch) const
{
    std::size_t faces = 0;
    const auto full = [&] { return faces >= kBatchFaces || batch.ranks.size() >= kBatchMeshes; };
    if (m_meshSource != nullptr)
    {
        const std::span<const CMeshSource::MeshInfo> meshes = m_meshSource->meshes();
        for (; next < order.meshes.size() && !full(); ++next)
        {
            batch.toRemake.push_back(order.meshes[next]);
            batch.ranks.push_back(order.ranks[next]);
            faces += meshes[order.meshes[next]].size;
        }
        return !batch.ranks.empty();
    }
    const AcArray<CMesh*>& meshes = m_capture.meshes();
    const auto count = static_cast<std::size_t>(meshes.length());
    for (; next < count && !full(); ++next)
    {
        const CMesh* mesh = meshes[static_cast<int>(next)];
        batch.taken.push_back(mesh);
        batch.ranks.push_back(order.ranks[next]);
        faces += static_cast<std::size_t>(mesh->polygons.length());
        if (const CFlatContent* flat = mesh->flat())
            faces += flat->wires.size() + flat->texts.size();
    }
    return !batch.ranks.empty();
}

void CstImpStreamVrml::remakeBatch(Batch& batch) const
{
    if (m_meshSource == nullptr)
        return;
    batch.remade = std::make_unique<CstImpStreamVrmlCapture>(nullptr);
    batch.remadeMaterials =
        std::make_unique<MaterialManager>(MaterialManager::Matching::kIdentical);
    m_meshSource->remake(batch.toRemake, *batch.remade, *batch.remadeMaterials);
    for (const CMesh* mesh : batch.remade->meshes())
        batch.taken.push_back(mesh);
    // A source that made fewer meshes than asked leaves the rest out rather than misplace them.
    batch.ranks.resize(std::min(batch.ranks.size(), batch.taken.size()));
    batch.taken.resize(batch.ranks.size());
}

// The remade meshes' materials numbered in the process-wide table, which holds every material of
// the drawing by now: the number each was given when the drawing was captured.
void CstImpStreamVrml::renumberRemadeBatch(Batch& batch)
{
    MaterialManager* table = materialManager();
    if (batch.remadeMaterials == nullptr || table == nullptr)
        return;
    const std::vector<int> numbers = batch.remadeMaterials->enterInto(*table);
    if (!MaterialManager::keepsIndices(numbers))
        for (CMesh* mesh : batch.remade->meshes())
            mesh->renumberMaterials(numbers);
}

// Decides for the batch's meshes, in file order, what the node functions would decide there
// (writeLayersInOrder, writeEntityNode, writeShape, writeAppearance).
void CstImpStreamVrml::planBatch(Batch& batch)
{
    std::wstring layerName;
    for (std::size_t i = 0; i < batch.taken.size(); ++i)
    {
        const CMesh* mesh = batch.taken[i];
        const int rank = batch.ranks[i];
        if (!mesh->hasContent())
            continue;
        Batch::MeshPlan plan;
        plan.mesh = mesh;
        if (!m_layerOpen || rank != m_layerRank)
        {
            plan.closeLayer = m_layerOpen;
            plan.openLayer = true;
            m_layerOpen = true;
            m_layerRank = rank;
            // The layer's DEF name may hide a material's name (openLayerNode).
            layerName = m_settings.layerPrefix + L"_";
            std::wstring cleaned(mesh->layer);
            makeIdentifier(cleaned);
            layerName += cleaned.empty() ? std::wstring(kEmptyLayerName) : cleaned;
            makeIdentifier(layerName);
            noteNodeName(layerName);
        }
        plan.anchor = m_settings.includeHyperlinkInfo ? batch.anchorOf(mesh, m_capture) : nullptr;
        batch.meshes.push_back(plan);
        planShapes(*mesh, batch);
    }
}

void CstImpStreamVrml::planShapes(const CMesh& mesh, Batch& batch)
{
    // The entity's DEF name may hide a material's name (writeEntityNode); only a name that
    // begins with "Material" cleans to such an identifier.
    if (m_settings.reuseMaterial)
    {
        const std::wstring name = mesh.name.str();
        if (name.rfind(L"Material", 0) == 0)
        {
            m_identifier.clear();
            appendIdentifier(m_identifier, name);
            noteNodeName(m_identifier);
        }
    }
    if (mesh.materials.length() == 1)
        planShape(mesh.materials[0], batch);
    else
        for (const int materialIndex : mesh.materials)
            planShape(materialIndex, batch);
    // Then its 2D content (writeFlatShapes): a wire shape per material that has wires, a text
    // node per text.
    if (const CFlatContent* flat = mesh.flat())
    {
        for (const int materialIndex : flat->materials)
            if (std::any_of(flat->wires.begin(), flat->wires.end(),
                            [materialIndex](const CWire& wire)
                            { return wire.materialIndex == materialIndex; }))
                planShape(materialIndex, batch);
        for (const CTextBlock& text : flat->texts)
            planShape(text.materialIndex, batch);
    }
}

void CstImpStreamVrml::planShape(int materialIndex, Batch& batch)
{
    ShapePlan shape;
    const MaterialManager* table = materialManager();
    if (table != nullptr)
        table->getAt(materialIndex, shape.material);
    const int index = table != nullptr ? table->find(shape.material) : -1;
    if (index != -1)
    {
        shape.number = index + 1;
        shape.use = m_settings.reuseMaterial && isMaterialDefined(shape.number);
        if (!shape.use)
            defineMaterialName(shape.number);
    }
    batch.shapes.push_back(std::move(shape));
}

// On a formatter: the batch's nodes into its own text, as the plan says.
void CstImpStreamVrml::formatBatch(const Batch& batch)
{
    out().clear();
    out().setDepth(batch.startDepth);
    numbers().resetUnwritableCount();
    m_written = WrittenCounts();
    m_definedMaterials.clear();
    m_plannedShape = batch.shapes.data();
    for (const Batch::MeshPlan& plan : batch.meshes)
    {
        if (plan.closeLayer)
            closeGroup();
        if (plan.openLayer)
            openLayerNode(plan.mesh->layer);
        if (plan.anchor != nullptr)
            writeAnchoredMesh(*plan.mesh, *plan.anchor);
        else
            writeEntityNode(*plan.mesh);
    }
    m_plannedShape = nullptr;
}

void CstImpStreamVrml::writeNextPlannedAppearance()
{
    const ShapePlan& shape = *m_plannedShape++;
    if (shape.number != 0)
        writeAppearanceText(shape.material, shape.number, shape.use);
}
