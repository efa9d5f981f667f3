#include "host/dxf/DxfVertexPieces.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "host/dxf/DxfEntityPieces.h"
#include "host/dxf/DxfReadContext.h"
#include "host/dxf/DxfRecordStarts.h"
#include "host/dxf/DxfTagReader.h"
#include "host/win/ParallelIndex.h"

namespace
{
// Runs are cut into pieces of at least this share of the minimum, so that no thread gets a crumb.
constexpr std::size_t kPiecesPerMinimum = 4;

// The cuts: the first VERTEX record of each of `count` equal shares of [begin, end), in ascending
// order, `begin` first.
std::vector<std::size_t> findCuts(std::string_view bytes, std::size_t begin, std::size_t end,
                                  std::size_t count)
{
    return findDxfCuts(begin, end, count,
                       [bytes](std::size_t from, std::size_t limit)
                       {
                           return findDxfRecordStart(bytes, from, limit,
                                                     [](std::string_view type)
                                                     { return type == "VERTEX"; });
                       });
}

struct Piece
{
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t lineFeeds = 0; // the lines the piece's reader passed
    DxfIssues issues;          // of the values read
    // The share's context lives as long as the share, which keeps a reference to it.
    std::unique_ptr<DxfReadContext> context;
    std::unique_ptr<DxfPolylineBuilder> share;
    DxfLoadPlan plan;  // for the handles of the records
    bool read = false; // read through without any remark, nothing but VERTEX records
};

// A piece is read with line numbers of its own, from 1: it is taken only when nothing in it was
// remarked on, so no line of it is ever named.
void readPiece(const DxfVertexPieces::Run& run, const DxfPolylineBuilder& whole, Piece& piece)
{
    DxfTagReader tags = DxfTagReader::asciiPiece(run.bytes.substr(0, piece.end), {piece.begin, 1});
    piece.context = std::make_unique<DxfReadContext>(piece.issues);
    // The encoding was chosen, and any remark about it made, once for the whole file.
    piece.context->setEncoding(run.acadVersion, run.codePage, {});
    piece.issues.clear();
    piece.share = std::make_unique<DxfPolylineBuilder>(*piece.context);
    piece.share->beginPieceOf(whole);
    DxfRecord record;
    DxfTag tag;
    bool have = tags.next(tag);
    while ((have = skipDxfComments(tags, tag, have)))
    {
        if (!tag.is("VERTEX"))
            return;
        have = gatherDxfRecord(tags, tag, record, piece.plan);
        piece.share->addVertex(record);
    }
    const DxfPosition next = tags.nextPosition();
    piece.lineFeeds = next.line - 1;
    piece.read = tags.issues().empty() && piece.issues.empty() && next.offset == piece.end;
}

void readPieceSafely(const DxfVertexPieces::Run& run, const DxfPolylineBuilder& whole, Piece& piece)
{
    // A thread's exception would end the process; the run is read again as usual instead.
    try
    {
        readPiece(run, whole, piece);
    }
    catch (...)
    {
        piece.read = false;
    }
}
} // namespace

std::optional<DxfPosition> DxfVertexPieces::read(const Run& run, DxfPolylineBuilder& polyline,
                                                 DxfLoadPlan& plan, unsigned threads,
                                                 std::size_t minimumBytes)
{
    if (threads < 2 || !polyline.active())
        return std::nullopt;
    const std::optional<std::size_t> end =
        findDxfRecordOfTypeOnThreads(run.bytes, run.start.offset, "SEQEND", threads, minimumBytes);
    if (!end || *end - run.start.offset < minimumBytes)
        return std::nullopt;
    const std::size_t size = *end - run.start.offset;
    const std::size_t smallest = std::max<std::size_t>(1, minimumBytes / kPiecesPerMinimum);
    const std::size_t count =
        std::min<std::size_t>(threads, std::max<std::size_t>(1, size / smallest));
    if (count < 2)
        return std::nullopt;

    const std::vector<std::size_t> cuts = findCuts(run.bytes, run.start.offset, *end, count);
    if (cuts.size() < 2)
        return std::nullopt;
    std::vector<Piece> pieces(cuts.size());
    for (std::size_t i = 0; i < cuts.size(); ++i)
    {
        pieces[i].begin = cuts[i];
        pieces[i].end = i + 1 < cuts.size() ? cuts[i + 1] : *end;
    }
    forEachIndex(pieces.size(), [&](std::size_t i) { readPieceSafely(run, polyline, pieces[i]); });
    if (!std::all_of(pieces.begin(), pieces.end(), [](const Piece& piece) { return piece.read; }))
        return std::nullopt;

    std::vector<DxfPolylineBuilder*> shares;
    std::size_t line = run.start.line;
    for (Piece& piece : pieces)
    {
        shares.push_back(piece.share.get());
        line += piece.lineFeeds;
        plan.maxHandle = std::max(plan.maxHandle, piece.plan.maxHandle);
        plan.usesHandles = plan.usesHandles || piece.plan.usesHandles;
    }
    polyline.appendPieces(shares);
    return DxfPosition{*end, line};
}
