#pragma once
#include <cstddef>
#include <string_view>

#include "host/dxf/DxfIssues.h"
#include "host/dxf/DxfTag.h"

// Splits a binary DXF file into tags. After the sentinel each tag is a group code (one byte, with
// 255 escaping to a two-byte code, in files of release 12 and before; two bytes little-endian in
// later ones) and a value whose form the code decides: a zero-terminated string, an 8-byte double,
// a 2-, 4- or 8-byte integer, a 1-byte bool, or a chunk of bytes after a length byte.
//
// Without line structure nothing can be resynchronised: a code of unknown type or a value cut
// short ends the scan, reported at the tag's byte offset.
class DxfBinaryScanner
{
  public:
    // The first bytes of every binary DXF file.
    static constexpr std::string_view kSentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};

    DxfBinaryScanner() = default;
    // Scans `bytes`, which start with kSentinel. The width of the group codes is told by the first
    // tag.
    explicit DxfBinaryScanner(std::string_view bytes);

    // The next tag; false once the EOF tag has been returned, at the end of the bytes, or where
    // damage ends the scan. Problems are added to `issues`.
    bool next(DxfTag& tag, DxfIssues& issues);

    // Where the tags end: one past the last tag returned, or where the scan was given up.
    DxfPosition stopPosition() const { return {m_stop, 0}; }
    // True for one-byte group codes (release 12 and before).
    bool shortCodes() const { return m_shortCodes; }

  private:
    bool readCode(int& code);
    bool readValue(DxfTag& tag);
    bool take(std::size_t count, std::string_view& bytes);
    void fail(DxfIssues& issues, std::size_t tagBegin, std::string message);

    std::string_view m_bytes;
    std::size_t m_pos = 0;
    std::size_t m_stop = 0;
    bool m_shortCodes = false;
    bool m_done = true;
};
