/*
 * Finds records in raw ASCII bytes by looking at lines, without building tags. Two searches exist:
 * one looks for a known type word and then checks the lines around it, the other walks line by
 * line and returns whatever record comes next. Both rest on the same splitting into lines, and
 * both answer with the offset of the 0 line, not of the type. The threaded search runs the word
 * search over neighbouring shares of a window and takes the earliest hit.
 */
#include "host/dxf/DxfRecordStarts.h"

#include <algorithm>
#include <vector>

#include "host/dxf/DxfNumberParser.h"
#include "host/win/ParallelIndex.h"

namespace
{
bool isGroupCodeLine(std::string_view content)
{
    return !content.empty() &&
           std::all_of(content.begin(), content.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The start of the line before the line that begins at `lineStart` (which is not 0).
std::size_t previousLineStart(std::string_view bytes, std::size_t lineStart)
{
    // The LF at `lineStart` - 1 ends the previous line, so the search starts one byte before it.
    // With "5\n0\nLINE" and `lineStart` 4 it finds the LF at 1 and gives 2.
    const std::size_t lf =
        lineStart >= 2 ? bytes.rfind('\n', lineStart - 2) : std::string_view::npos;
    return lf == std::string_view::npos ? 0 : lf + 1;
}
} // namespace

DxfLine dxfLineAt(std::string_view bytes, std::size_t begin)
{
    const std::size_t lf = bytes.find('\n', begin);
    const std::size_t contentEnd = lf == std::string_view::npos ? bytes.size() : lf;
    std::string_view content = bytes.substr(begin, contentEnd - begin);
    while (!content.empty() && content.back() == '\r')
        content.remove_suffix(1);
    return {begin, lf == std::string_view::npos ? bytes.size() : lf + 1, trimDxfBlanks(content)};
}

bool dxfStartsRecord(std::string_view bytes, const DxfLine& line, std::size_t limit,
                     std::string_view& type)
{
    if (line.content != "0" || line.end >= limit)
        return false;
    const DxfLine next = dxfLineAt(bytes, line.end);
    if (next.content.empty() || isGroupCodeLine(next.content))
        return false;
    type = next.content;
    return true;
}

std::optional<std::size_t> findDxfRecordOfType(std::string_view bytes, std::size_t from,
                                               std::size_t limit, std::string_view type)
{
    if (type.empty() || from >= limit)
        return std::nullopt;
    // A word that begins at `limit` - 1 must still be seen whole: for limit 10 and "LINE" the
    // first 13 bytes are searched.
    const std::string_view searched =
        bytes.substr(0, std::min(bytes.size(), limit + type.size() - 1));
    for (std::size_t hit = searched.find(type, from); hit != std::string_view::npos;
         hit = searched.find(type, hit + 1))
    {
        const std::size_t lf = bytes.rfind('\n', hit);
        // The whole trimmed line must equal the type, so "LINE" inside "LWPOLYLINE" is passed by.
        // A word on the first line has no code line before it.
        if (lf == std::string_view::npos || dxfLineAt(bytes, lf + 1).content != type)
            continue;
        const std::size_t codeStart = previousLineStart(bytes, lf + 1);
        // The code line may lie before `from`, since only the type word is bound to the range.
        if (dxfLineAt(bytes, codeStart).content == "0")
            return codeStart;
    }
    return std::nullopt;
}

std::optional<std::size_t> findDxfRecordOfTypeOnThreads(std::string_view bytes, std::size_t from,
                                                        std::string_view type, unsigned threads,
                                                        std::size_t firstWindow)
{
    std::size_t begin = from;
    std::size_t width = std::max<std::size_t>(1, firstWindow);
    std::size_t shares = 1;
    for (bool first = true; begin < bytes.size(); first = false)
    {
        const std::size_t end = bytes.size() - begin <= width ? bytes.size() : begin + width;
        const std::size_t size = end - begin;
        std::vector<std::optional<std::size_t>> found(shares);
        forEachIndex(shares,
                     [&](std::size_t k)
                     {
                         found[k] = findDxfRecordOfType(bytes, begin + size * k / shares,
                                                        begin + size * (k + 1) / shares, type);
                     });
        for (const std::optional<std::size_t>& hit : found)
            if (hit)
                return hit;
        begin = end;
        shares = std::max<std::size_t>(1, threads);
        // With a first window of 100 bytes and 4 threads the windows are 100, 400, 800 and so on.
        width = first ? width * shares : width * 2;
    }
    return std::nullopt;
}

std::optional<std::size_t> nextDxfRecordStart(std::string_view bytes, std::size_t from,
                                              std::size_t limit, std::string_view& type)
{
    std::size_t at = 0;
    if (from > 0)
    {
        // Searching from `from` - 1 keeps a `from` that is already a line start; from inside a
        // line it moves on to the next one.
        const std::size_t lf = bytes.find('\n', from - 1);
        if (lf == std::string_view::npos)
            return std::nullopt;
        at = lf + 1;
    }
    while (at < limit)
    {
        const DxfLine line = dxfLineAt(bytes, at);
        if (dxfStartsRecord(bytes, line, limit, type))
            return line.begin;
        at = line.end;
    }
    return std::nullopt;
}
