#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "host/dxf/DxfTagReader.h"

// Helpers shared by the DXF reader's tests.

// All tags of `bytes`, each as "code:value" (the value as written).
inline std::vector<std::string> dxfTagTexts(DxfTagReader& reader)
{
    std::vector<std::string> out;
    DxfTag tag;
    while (reader.next(tag))
        out.push_back(std::to_string(tag.code) + ":" + std::string(tag.value));
    return out;
}

// The source rebuilt from the recorded ranges, as a writer that splices changed groups in does:
// the bytes before the first tag, each tag's span, the bytes between spans (counted as gaps: a
// well-formed file has none), and the bytes after the last tag.
struct DxfSpanCheck
{
    std::string rebuilt;
    std::size_t gapBytes = 0;
    bool ascending = true;
};

inline DxfSpanCheck dxfCheckSpans(std::string_view bytes)
{
    DxfSpanCheck check;
    DxfTagReader reader(bytes);
    std::size_t at = reader.leadingBytes().end;
    check.rebuilt = bytes.substr(0, at);
    DxfTag tag;
    while (reader.next(tag))
    {
        if (tag.span.begin < at || tag.span.end <= tag.span.begin || tag.span.end > bytes.size())
        {
            check.ascending = false;
            return check;
        }
        check.gapBytes += tag.span.begin - at;
        check.rebuilt += bytes.substr(at, tag.span.end - at);
        at = tag.span.end;
    }
    if (reader.trailingBytes().begin != at)
        check.ascending = false;
    check.rebuilt += bytes.substr(at);
    return check;
}
