/*
 * Moves a line writer's bytes from its buffer to its sink and writes indentation apart from whole
 * lines.
 */
#include "vrml/CVrmlLineWriter.h"

void CVrmlLineWriter::setIndentation(char character, int width)
{
    // A width only a hand-edited registry can hold would multiply every line of the file.
    m_indentWidth = width > 0 ? static_cast<std::size_t>(std::min(width, kMaxIndentWidth)) : 0;
    // The multiplication copies the byte into all eight positions: a tab, 0x09, gives
    // 0x0909090909090909.
    m_indentPattern = 0x0101010101010101ULL * static_cast<unsigned char>(character);
}

void CVrmlLineWriter::appendBytes(std::string_view bytes)
{
    char* out = m_buffer.room(bytes.size());
    commit(put(out, bytes));
}

void CVrmlLineWriter::handOn(std::string_view bytes)
{
    if (m_sink == nullptr)
    {
        appendBytes(bytes);
        return;
    }
    // Buffered bytes come earlier in the output, so they must leave first.
    flush();
    if (!bytes.empty())
        m_sink->writeBytes(bytes.data(), bytes.size());
}

void CVrmlLineWriter::appendIndentation(int level)
{
    const std::size_t indent = indentWidthAt(level);
    char* out = m_buffer.room(indent + kIndentOverrun);
    // Copies whole blocks of eight: an indent of 10 writes 16 bytes but commits 10, and the next
    // text overwrites the rest.
    for (std::size_t i = 0; i < indent; i += 8)
        std::memcpy(out + i, &m_indentPattern, 8);
    commit(out + indent);
}

void CVrmlLineWriter::flush()
{
    if (m_sink == nullptr || m_buffer.empty())
        return;
    m_sink->writeBytes(m_buffer.data(), m_buffer.size());
    m_buffer.clear();
}
