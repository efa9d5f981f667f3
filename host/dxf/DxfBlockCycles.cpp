/*
 * Finds cycles by a depth-first search that keeps its own stack of frames. References are grouped
 * by holder, then each holder still unmarked starts a walk, and a reference to a block on the
 * current path closes a cycle. Marks last across walks, so each reference is followed once.
 */
#include "host/dxf/DxfBlockCycles.h"

#include <unordered_map>

#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbSymbolTableRecord.h"

namespace
{
std::wstring nameOf(const AcDbDatabase& db, AcDbObjectId id)
{
    const auto* record = AcDbSymbolTableRecord::cast(db.residentObject(id));
    return record ? record->name() : std::wstring();
}

enum class Mark
{
    // Must stay the first value: looking up an unmarked block in the map creates a zero entry,
    // which has to mean kNew.
    kNew,
    kOnPath,
    kDone,
};

struct Frame
{
    AcDbObjectId block;
    std::size_t next; // position in the block's list of references
};
} // namespace

std::vector<DxfBlockCycle> findDxfBlockCycles(const AcDbDatabase& db,
                                              const std::vector<DxfBlockReferenceEdge>& references)
{
    std::unordered_map<AcDbObjectId, std::vector<const DxfBlockReferenceEdge*>> shownBy;
    for (const DxfBlockReferenceEdge& edge : references)
        shownBy[edge.holder].push_back(&edge);

    std::unordered_map<AcDbObjectId, Mark> marks;
    std::vector<DxfBlockCycle> cycles;
    for (const DxfBlockReferenceEdge& start : references)
    {
        if (marks[start.holder] != Mark::kNew)
            continue;
        std::vector<Frame> path{{start.holder, 0}};
        marks[start.holder] = Mark::kOnPath;
        while (!path.empty())
        {
            const AcDbObjectId block = path.back().block;
            const std::vector<const DxfBlockReferenceEdge*>& edges = shownBy[block];
            if (path.back().next == edges.size())
            {
                marks[block] = Mark::kDone;
                path.pop_back();
                continue;
            }
            // The position advances before the push below, which may move the frames in memory;
            // the walk later resumes at the following reference.
            const DxfBlockReferenceEdge& edge = *edges[path.back().next++];
            const Mark mark = marks[edge.shown];
            // If A shows B and B shows A, a walk from A reports A through B. A kDone block adds
            // nothing, as its references have all been followed.
            if (mark == Mark::kOnPath)
                cycles.push_back({nameOf(db, edge.shown),
                                  edge.shown == block ? std::wstring() : nameOf(db, block),
                                  edge.position});
            else if (mark == Mark::kNew)
            {
                marks[edge.shown] = Mark::kOnPath;
                path.push_back({edge.shown, 0});
            }
        }
    }
    return cycles;
}
