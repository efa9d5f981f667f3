/*
 * Settles the form of the source once, in the constructor, and then passes each call on to the
 * scanner of that form. A source that is neither form keeps kNotDxf, so next() returns false at
 * once and one error is left in the issues.
 */
#include "host/dxf/DxfTagReader.h"

namespace
{
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
} // namespace

DxfTagReader::DxfTagReader(std::string_view bytes, std::string_view sourceName) : m_bytes(bytes)
{
    if (bytes.substr(0, DxfBinaryScanner::kSentinel.size()) == DxfBinaryScanner::kSentinel)
    {
        m_format = kBinary;
        m_start = DxfBinaryScanner::kSentinel.size();
        m_binary = DxfBinaryScanner(bytes);
        return;
    }
    if (bytes.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark)
        m_start = kUtf8ByteOrderMark.size();
    if (!DxfAsciiScanner::startsLikeDxf(bytes, m_start))
    {
        // A byte order mark may have moved m_start; setting it back to 0 makes the whole refused
        // source count as trailing bytes.
        m_issues.error({0, 1}, std::string(sourceName) + " is not a DXF file");
        m_start = 0;
        return;
    }
    m_format = kAscii;
    m_ascii = DxfAsciiScanner(bytes, m_start);
}

bool DxfTagReader::next(DxfTag& tag)
{
    bool read = false;
    if (m_format == kAscii)
        read = m_ascii.next(tag, m_issues);
    else if (m_format == kBinary)
        read = m_binary.next(tag, m_issues);
    // A failed read leaves the flag alone, so reachedEof() still holds after the loop has ended.
    if (read && tag.code == 0)
        m_eof = tag.is("EOF");
    return read;
}

DxfTagReader DxfTagReader::asciiPiece(std::string_view bytes, DxfPosition start)
{
    DxfTagReader reader;
    reader.m_bytes = bytes;
    reader.m_start = start.offset;
    reader.m_format = kAscii;
    // The scanner gets all the bytes and an absolute offset, which keeps spans and lines those of
    // the file.
    reader.m_ascii = DxfAsciiScanner(bytes, start.offset, start.line);
    return reader;
}

DxfPosition DxfTagReader::nextPosition() const
{
    return m_format == kAscii ? m_ascii.nextPosition() : DxfPosition{};
}

void DxfTagReader::skipTo(DxfPosition where)
{
    if (m_format == kAscii)
        m_ascii.skipTo(where);
}

DxfPosition DxfTagReader::stopPosition() const
{
    if (m_format == kAscii)
        return m_ascii.stopPosition();
    if (m_format == kBinary)
        return m_binary.stopPosition();
    return {0, 1};
}
