#pragma once
#include <cstddef>
#include <string>

// Where a tag or a problem sits in its source. ASCII files are placed by line (counted from 1);
// binary files have no lines (line 0) and are placed by byte offset.
struct DxfPosition
{
    std::size_t offset = 0; // bytes from the start of the source
    std::size_t line = 0;   // 1-based line in an ASCII file; 0 in a binary file

    // "line 12" or "byte offset 4711", for messages.
    std::string text() const;
};

// The half-open byte range [begin, end) of the source.
struct DxfSpan
{
    std::size_t begin = 0;
    std::size_t end = 0;

    std::size_t size() const { return end - begin; }
    bool empty() const { return end == begin; }
};
