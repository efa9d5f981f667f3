#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "host/dxf/DxfIssues.h"
#include "host/dxf/DxfTag.h"

// Splits an ASCII DXF file into tags: a group code line, then a value line. Lines end in LF,
// CRLF or CR CR LF; group codes may be padded with blanks; values are kept as written. Nothing is
// allocated per tag: values are views into the bytes.
//
// Damage is read past where possible: a line that is no group code (a lost or extra line shifts
// every later pair) is skipped line by line until a group code lines up again, and the skipped
// run is reported once. A group code on the last line, without a value, ends the scan.
class DxfAsciiScanner
{
  public:
    DxfAsciiScanner() = default;
    // Scans `bytes` from `start` (past a byte order mark).
    DxfAsciiScanner(std::string_view bytes, std::size_t start);
    // A scanner of bytes[start, bytes.size()) whose first line is line `firstLine` of the file:
    // for a piece of a file read on its own, with places as in the whole file.
    DxfAsciiScanner(std::string_view bytes, std::size_t start, std::size_t firstLine);

    // The next tag; false once the EOF tag has been returned, at the end of the bytes, or where
    // damage ends the scan. Problems are added to `issues`.
    bool next(DxfTag& tag, DxfIssues& issues);

    // Where the tags end: one past the last tag returned, or where the scan was given up.
    DxfPosition stopPosition() const { return {m_stop, m_line + 1}; }
    // Where the next group code line begins and its number.
    DxfPosition nextPosition() const { return {m_pos, m_line + 1}; }
    // Goes on at `where` (a group code line read elsewhere up to there, with nothing left
    // unreported).
    void skipTo(DxfPosition where);

    // True when the line at `start` is the group code 0 or 999, as every DXF file begins.
    static bool startsLikeDxf(std::string_view bytes, std::size_t start);

  private:
    struct Line
    {
        std::size_t begin;      // first byte
        std::size_t contentEnd; // one past the last byte before the line ending
        std::size_t end;        // one past the line ending
    };

    Line readLine();
    std::string_view content(const Line& line) const;
    bool onlyFillerFrom(std::size_t offset);
    void noteBadLine(const Line& line, std::size_t number);
    void reportBadRun(DxfIssues& issues);

    std::string_view m_bytes;
    std::size_t m_pos = 0;
    std::size_t m_line = 0; // lines consumed so far
    std::size_t m_stop = 0;
    bool m_done = true;
    std::size_t m_nonFiller = 0; // the last byte found not to be filler
    bool m_nonFillerKnown = false;

    // The run of lines skipped since the last good group code.
    std::size_t m_badLines = 0;
    DxfPosition m_badStart;
    std::string m_badText;
};
