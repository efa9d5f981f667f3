#include "host/dxf/DxfEntityPieces.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <vector>

#include "host/dxf/DxfEntityReader.h"
#include "host/dxf/DxfReadContext.h"
#include "host/dxf/DxfRecordStarts.h"
#include "host/dxf/DxfTagReader.h"
#include "host/win/ParallelIndex.h"

namespace
{
// Sections are cut into pieces of at least this share of the minimum, so that no thread gets a
// crumb.
constexpr std::size_t kPiecesPerMinimum = 4;

// The first record at or after `from` (any offset) and before `limit` where a reader may start
// afresh: not a part of an open polyline or of an insert's attributes. The VERTEX records of a
// polyline are passed up to its SEQEND in one search: a polyline can be most of a section.
std::optional<std::size_t> findCut(std::string_view bytes, std::size_t from, std::size_t limit)
{
    std::size_t at = from;
    while (true)
    {
        std::string_view type;
        const std::optional<std::size_t> start = nextDxfRecordStart(bytes, at, limit, type);
        if (!start)
            return std::nullopt;
        if (type != "VERTEX" && type != "SEQEND" && type != "ATTRIB")
            return start;
        at = *start + 1;
        if (type == "VERTEX")
        {
            const std::optional<std::size_t> end = findDxfRecordOfType(bytes, at, limit, "SEQEND");
            if (!end)
                return std::nullopt;
            at = *end + 1;
        }
    }
}

// The first end at or after the section's start: no end lies between the last search's start
// and what it found, so its answer holds for any later start up to that end.
std::optional<std::size_t> sectionEnd(const DxfEntityPieces::Section& section, unsigned threads,
                                      std::size_t minimumBytes)
{
    const std::size_t from = section.start.offset;
    DxfEntityPieces::EndSearch* last = section.lastEndSearch;
    if (last != nullptr && last->from && *last->from <= from && (!last->end || *last->end >= from))
        return last->end;
    // The first window, as large as the smallest section read in pieces, is searched on one
    // thread: a small section costs no thread.
    const std::optional<std::size_t> end =
        findDxfRecordOfTypeOnThreads(section.bytes, from, "ENDSEC", threads, minimumBytes);
    if (last != nullptr)
        *last = {from, end};
    return end;
}

struct Piece
{
    DxfPosition begin;
    std::size_t end = 0;
    std::size_t lineFeeds = 0; // in [begin, end)
    DxfLoadPlan plan;
    bool read = false; // read through without any remark
};

std::size_t countLineFeeds(std::string_view bytes, std::size_t begin, std::size_t end)
{
    // A plain count the compiler vectorises: lines are a few bytes long, and a search per line
    // would cost a call each.
    return static_cast<std::size_t>(std::count(bytes.data() + begin, bytes.data() + end, '\n'));
}

bool isStructureRecord(std::string_view type)
{
    return type == "SECTION" || type == "ENDSEC" || type == "EOF";
}

// How the long polylines of a piece are read: only a polyline longer than a share of the section
// (what keeps its piece from being cut) gets threads of its own; shorter ones leave the section's
// threads to the other pieces, and threads started for each would cost more than they bring.
struct NestedRuns
{
    unsigned threads = 1;
    std::size_t minimumBytes = 0;
};

// After a POLYLINE record, with `tag` the one after it: its VERTEX records read in pieces when
// they are many. True when they were, `tags` being at their SEQEND then.
bool readVerticesInPieces(const DxfEntityPieces::Section& section, const NestedRuns& nested,
                          DxfTagReader& tags, DxfEntityReader& entities, Piece& piece,
                          const DxfTag& tag)
{
    DxfPolylineBuilder* polyline = entities.openPolyline();
    if (polyline == nullptr || !tag.is("VERTEX"))
        return false;
    const DxfVertexPieces::Run run{tags.bytes(), tag.position(), section.acadVersion,
                                   section.codePage};
    if (const std::optional<DxfPosition> end =
            DxfVertexPieces::read(run, *polyline, piece.plan, nested.threads, nested.minimumBytes))
    {
        tags.skipTo(*end);
        return true;
    }
    return false;
}

void readPiece(const DxfEntityPieces::Section& section, const NestedRuns& nested, Piece& piece)
{
    DxfTagReader tags = DxfTagReader::asciiPiece(section.bytes.substr(0, piece.end), piece.begin);
    DxfReadContext context(tags.issues());
    // The encoding was chosen, and any remark about it made, once for the whole file.
    context.setEncoding(section.acadVersion, section.codePage, {});
    tags.issues().clear();
    DxfEntityReader entities(context, piece.plan, *section.classNames);
    DxfRecord record;
    DxfTag tag;
    bool have = tags.next(tag);
    while ((have = skipDxfComments(tags, tag, have)))
    {
        if (tag.code != 0 || isStructureRecord(tag.trimmed()))
            return;
        have = gatherDxfRecord(tags, tag, record, piece.plan);
        entities.read(record, {DxfContainer::kModelSpace});
        if (have && record.type == "POLYLINE" &&
            readVerticesInPieces(section, nested, tags, entities, piece, tag))
            have = tags.next(tag);
    }
    entities.finish();
    piece.read = tags.issues().empty() && tags.nextPosition().offset == piece.end;
}

void readPieceSafely(const DxfEntityPieces::Section& section, const NestedRuns& nested,
                     Piece& piece)
{
    // A thread's exception would end the process; the piece is read again as usual instead.
    try
    {
        readPiece(section, nested, piece);
    }
    catch (...)
    {
        piece.read = false;
    }
}

// Runs `work(i)` for every i below `count`, each on a thread of its own but the first.
template <typename Work> void forEachPiece(std::vector<Piece>& pieces, Work work)
{
    forEachIndex(pieces.size(), [&pieces, &work](std::size_t i) { work(pieces[i]); });
}

// The cuts: the first record of each of `count` equal shares of [begin, end), in ascending order,
// `begin` first. A share without a record where a reader may start (inside one long polyline)
// gives no cut, and the piece before it runs on; each share is searched on its own thread and
// only within itself, so that a section that is one polyline costs one pass over its bytes.
std::vector<std::size_t> findCuts(std::string_view bytes, std::size_t begin, std::size_t end,
                                  std::size_t count)
{
    return findDxfCuts(begin, end, count,
                       [bytes](std::size_t from, std::size_t limit)
                       { return findCut(bytes, from, limit); });
}
} // namespace

void noteDxfRecordHandle(const DxfRecord& record, DxfLoadPlan& plan)
{
    for (std::size_t i = 1; i < record.tags.size(); ++i)
    {
        const DxfTag& tag = record.tags[i];
        if (tag.code == 5 || tag.code == 105)
        {
            const DxfParsed<std::uint64_t> handle = tag.toHandle();
            if (handle.ok())
                plan.maxHandle = std::max(plan.maxHandle, handle.value);
            plan.usesHandles = true;
            return;
        }
        if (tag.code == 1001)
            return;
    }
}

bool gatherDxfRecord(DxfTagReader& tags, DxfTag& tag, DxfRecord& record, DxfLoadPlan& plan)
{
    record.type = tag.trimmed();
    record.tags.clear();
    record.tags.push_back(tag);
    bool have = false;
    while ((have = tags.next(tag)) && tag.code != 0)
        if (tag.code != 999)
            record.tags.push_back(tag);
    noteDxfRecordHandle(record, plan);
    return have;
}

bool skipDxfComments(DxfTagReader& tags, DxfTag& tag, bool have)
{
    while (have && tag.code == 999)
        have = tags.next(tag);
    return have;
}

std::optional<DxfPosition> DxfEntityPieces::read(const Section& section, DxfLoadPlan& plan,
                                                 unsigned threads, std::size_t minimumBytes)
{
    if (threads < 2 || section.classNames == nullptr || section.start.line == 0)
        return std::nullopt;
    const std::optional<std::size_t> end = sectionEnd(section, threads, minimumBytes);
    if (!end || *end - section.start.offset < minimumBytes)
        return std::nullopt;
    const std::size_t size = *end - section.start.offset;
    const std::size_t smallest = std::max<std::size_t>(1, minimumBytes / kPiecesPerMinimum);
    const std::size_t count =
        std::min<std::size_t>(threads, std::max<std::size_t>(1, size / smallest));
    if (count < 2)
        return std::nullopt;

    const std::vector<std::size_t> cuts =
        findCuts(section.bytes, section.start.offset, *end, count);
    if (cuts.size() < 2)
        return std::nullopt;
    const NestedRuns nested{threads, std::max(section.vertexPieceMinimumBytes, size / count)};
    std::vector<Piece> pieces(cuts.size());
    for (std::size_t i = 0; i < cuts.size(); ++i)
    {
        pieces[i].begin.offset = cuts[i];
        pieces[i].end = i + 1 < cuts.size() ? cuts[i + 1] : *end;
    }

    // Line numbers first, so that every tag carries its line as one reader would give it.
    forEachPiece(pieces,
                 [&section](Piece& piece) {
                     piece.lineFeeds = countLineFeeds(section.bytes, piece.begin.offset, piece.end);
                 });
    std::size_t line = section.start.line;
    for (Piece& piece : pieces)
    {
        piece.begin.line = line;
        line += piece.lineFeeds;
    }
    forEachPiece(pieces,
                 [&section, &nested](Piece& piece) { readPieceSafely(section, nested, piece); });
    if (!std::all_of(pieces.begin(), pieces.end(), [](const Piece& piece) { return piece.read; }))
        return std::nullopt;

    for (Piece& piece : pieces)
    {
        const int names = static_cast<int>(plan.insertNames.size());
        for (DxfPendingEntity& entity : piece.plan.entities)
        {
            if (entity.insertName >= 0)
                entity.insertName += names;
            plan.entities.push_back(std::move(entity));
        }
        piece.plan.entities.clear();
        plan.insertNames.insert(plan.insertNames.end(),
                                std::make_move_iterator(piece.plan.insertNames.begin()),
                                std::make_move_iterator(piece.plan.insertNames.end()));
        plan.maxHandle = std::max(plan.maxHandle, piece.plan.maxHandle);
        plan.usesHandles = plan.usesHandles || piece.plan.usesHandles;
    }
    return DxfPosition{*end, line};
}
