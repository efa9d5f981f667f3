#pragma once
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "host/win/ParallelIndex.h"

// Finding records in the bytes of an ASCII file without reading its tags: for cutting a stretch of
// records into pieces that readers of their own take from there. A place found so is a guess (a
// damaged file may put a value where a code belongs); whoever reads from it checks it.

// One line of the bytes.
struct DxfLine
{
    std::size_t begin;
    std::size_t end;          // one past its LF, or the end of the bytes
    std::string_view content; // without the line ending and without padding blanks
};

// The line that begins at `begin`.
DxfLine dxfLineAt(std::string_view bytes, std::size_t begin);

// True when `line` is a 0 group line followed, before `limit`, by a line no group code can be: in
// a file of code and value lines the line after a value is a code, so the 0 is a code and the next
// line a record's type, given in `type`.
bool dxfStartsRecord(std::string_view bytes, const DxfLine& line, std::size_t limit,
                     std::string_view& type);

// The 0 group of the first record of type `type` whose type word begins at or after `from` and
// before `limit` (any offsets), so that stretches next to each other are searched without overlap.
// A search for the word passes the lines between at the speed of memchr, where one line at a time
// would cost a call each; a hit that is a value (a layer called so) is passed by.
std::optional<std::size_t> findDxfRecordOfType(std::string_view bytes, std::size_t from,
                                               std::size_t limit, std::string_view type);

// The same up to the end of the bytes, searched in windows that grow, each but the first (of
// `firstWindow` bytes) shared among `threads` threads: the search costs about the stretch up to
// the record found, however far the bytes go on after it.
std::optional<std::size_t> findDxfRecordOfTypeOnThreads(std::string_view bytes, std::size_t from,
                                                        std::string_view type, unsigned threads,
                                                        std::size_t firstWindow);

// The 0 group of the first record at or after `from` (any offset) and before `limit`, with its
// type.
std::optional<std::size_t> nextDxfRecordStart(std::string_view bytes, std::size_t from,
                                              std::size_t limit, std::string_view& type);

// The 0 group of the first record at or after `from` (any offset) and before `limit` whose type
// `wanted(type)` accepts.
template <typename Wanted>
std::optional<std::size_t> findDxfRecordStart(std::string_view bytes, std::size_t from,
                                              std::size_t limit, Wanted wanted)
{
    std::string_view type;
    for (std::optional<std::size_t> start = nextDxfRecordStart(bytes, from, limit, type); start;
         start = nextDxfRecordStart(bytes, *start + 1, limit, type))
        if (wanted(type))
            return start;
    return std::nullopt;
}

// Where to cut [begin, end) into at most `count` pieces: `begin`, then for each of the `count`
// equal shares after the first the place `findIn(shareBegin, shareEnd)` answers (an optional
// offset), in ascending order; a share without one gives no cut, and the piece before it runs on.
// Each share is searched on its own thread and only within itself.
template <typename FindIn>
std::vector<std::size_t> findDxfCuts(std::size_t begin, std::size_t end, std::size_t count,
                                     FindIn findIn)
{
    const std::size_t size = end - begin;
    const auto shareStart = [&](std::size_t k) { return begin + size * k / count; };
    std::vector<std::optional<std::size_t>> found(count);
    forEachIndex(count,
                 [&](std::size_t k)
                 {
                     if (k > 0)
                         found[k] = findIn(shareStart(k), shareStart(k + 1));
                 });
    std::vector<std::size_t> cuts{begin};
    for (const std::optional<std::size_t>& cut : found)
        if (cut && *cut > cuts.back())
            cuts.push_back(*cut);
    return cuts;
}
