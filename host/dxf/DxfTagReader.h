#pragma once
#include <string>
#include <string_view>

#include "host/dxf/DxfAsciiScanner.h"
#include "host/dxf/DxfBinaryScanner.h"
#include "host/dxf/DxfIssues.h"
#include "host/dxf/DxfTag.h"

// Reads the tags of a DXF source, ASCII or binary, of any release, with or without a HEADER.
// It decides the form from the first bytes and refuses a source that is no DXF at all. Reading
// stops after the EOF tag; what follows it is never looked at.
//
//     DxfTagReader reader(bytes, "drawing.dxf");
//     DxfTag tag;
//     while (reader.next(tag))
//         use(tag.code, tag.value, tag.line);
//     report(reader.issues());
//
// The reader does not own the bytes: they must outlive it and every tag it returns.
class DxfTagReader
{
  public:
    enum Format
    {
        kNotDxf = 0,
        kAscii = 1,
        kBinary = 2,
    };

    // `sourceName` names the source in the message that refuses it.
    explicit DxfTagReader(std::string_view bytes, std::string_view sourceName = "the input");
    // A reader of the ASCII tags of bytes[start.offset, bytes.size()), the line at `start` being
    // a group code line of the file whose line number it carries: for a piece of a file read on
    // its own (tags keep their places in the file). Its issues are its own.
    static DxfTagReader asciiPiece(std::string_view bytes, DxfPosition start);

    Format format() const { return m_format; }

    // The next tag; false after the EOF tag, at the end of the bytes, where damage ends reading,
    // or at once when the source is no DXF file. Never throws.
    bool next(DxfTag& tag);

    // True once the EOF tag has been returned.
    bool reachedEof() const { return m_eof; }
    // Bytes before the first tag: the binary sentinel or a UTF-8 byte order mark.
    DxfSpan leadingBytes() const { return {0, m_start}; }
    // Where reading stopped (after the last tag returned), for messages about the end.
    DxfPosition stopPosition() const;
    // ASCII: where the next tag begins. Binary: {0, 0}.
    DxfPosition nextPosition() const;
    // ASCII: goes on with the tag at `where`, a group code line whose tags before it were read
    // by other means (see asciiPiece). Nothing in a binary file.
    void skipTo(DxfPosition where);
    // Bytes after the last tag returned: junk after EOF, or the unreadable rest of a damaged file.
    DxfSpan trailingBytes() const { return {stopPosition().offset, m_bytes.size()}; }

    std::string_view bytes() const { return m_bytes; }
    // The problems found so far; the structure reader adds its own.
    DxfIssues& issues() { return m_issues; }
    const DxfIssues& issues() const { return m_issues; }

  private:
    DxfTagReader() = default;

    std::string_view m_bytes;
    std::size_t m_start = 0;
    Format m_format = kNotDxf;
    DxfAsciiScanner m_ascii;
    DxfBinaryScanner m_binary;
    DxfIssues m_issues;
    bool m_eof = false;
};
