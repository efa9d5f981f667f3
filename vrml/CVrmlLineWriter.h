#pragma once
#include <algorithm>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "host/win/WideText.h"
#include "vrml/TextBuffer.h"

// A piece of a line that writes itself: at most maxSize() bytes at `out`, returning their end.
template <typename Piece>
concept CVrmlLinePiece = requires(const Piece& piece, char* out)
{
    piece.maxSize();
    piece.writeTo(out);
};

// The one way text reaches a VRML file: whole UTF-8 lines into a byte buffer, each indented by the
// nesting depth, and the depth follows the brackets the lines write. A line that ends in "{" or
// "[" opens a level; one that starts with "}" or "]" closes one and stands at the level it closes
// back to. So node code reads like the file it writes, and no function carries a level:
//
//   out.line("coord Coordinate {");
//   out.line("point [");
//   out.line(numbers.point(p));
//   out.line("]");
//   out.line("}");
//
// A line is given in pieces, written in place one after the other, and the line feed is added:
//   - ASCII or UTF-8 text (std::string_view, a literal, std::string);
//   - UTF-16 text, CVrmlLineWriter::Utf16 (encoded here; a unit that is no valid code point
//     becomes U+FFFD);
//   - a whole number (int), in decimal;
//   - any CVrmlLinePiece (the writer's numbers). One that declares `static constexpr bool kPlain =
//     true` promises to write at least one byte, never beginning with "}" or "]" nor ending with
//     "{" or "[": a line of such pieces only is ended without a look at its brackets.
// An empty line is a bare line feed, without indentation. A line written with lineAtMargin() has
// no indentation either; its brackets count all the same.
//
// Where the bytes go: the buffer is handed to the sink each time it holds kFlushThreshold bytes and
// at flush(). A line writer without a sink keeps everything for its owner (bytes(), clear()), so
// that text can be written into a line writer of its own and copied into another with
// appendBytes() later.
class CVrmlLineWriter
{
  public:
    // Receives the bytes of full buffers, in order.
    class Sink
    {
      public:
        virtual void writeBytes(const char* data, std::size_t size) = 0;

      protected:
        ~Sink() = default;
    };

    // UTF-16 text as a piece of a line.
    struct Utf16
    {
        std::wstring_view text;
    };

    static constexpr std::size_t kFlushThreshold = 64 * 1024; // bytes handed on at once
    static constexpr int kMaxIndentWidth = 64;

    CVrmlLineWriter() = default;
    explicit CVrmlLineWriter(Sink* sink) : m_sink(sink) {}
    // Where full buffers go from now on; null keeps them.
    void setSink(Sink* sink) { m_sink = sink; }
    CVrmlLineWriter(const CVrmlLineWriter&) = delete;
    CVrmlLineWriter& operator=(const CVrmlLineWriter&) = delete;

    // Each level indents by `width` copies of `character` (a blank or a tab); a width of 0 or
    // less means no indentation, and widths above kMaxIndentWidth count as kMaxIndentWidth.
    void setIndentation(char character, int width);
    // The nesting level of the next line. It may go below 0 when more is closed than opened;
    // such lines are not indented.
    int depth() const { return m_depth; }
    void setDepth(int depth) { m_depth = depth; }

    // One line at the current depth (see the class comment).
    template <typename... Pieces> void line(const Pieces&... pieces)
    {
        writeLine(indentWidthAt(m_depth), pieces...);
    }
    // One line without indentation.
    template <typename... Pieces> void lineAtMargin(const Pieces&... pieces)
    {
        writeLine(0, pieces...);
    }

    // The bytes of another line writer's text, as they are (the depth is not changed).
    void appendBytes(std::string_view bytes);
    // The same for a large piece of text: what is buffered goes to the sink first, then `bytes`
    // straight after it, without a copy; without a sink they are appended.
    void handOn(std::string_view bytes);
    // For the writers of other modules that keep their own levels: the pieces as they are, with
    // no indentation and no line feed added, and the indentation of one line at `level`. The
    // depth is not changed.
    template <typename... Pieces> void append(const Pieces&... pieces)
    {
        char* out = m_buffer.room((std::size_t{0} + ... + maxSize(pieces)));
        ((out = put(out, pieces)), ...);
        commit(out);
    }
    void appendIndentation(int level);

    // Hands the buffered bytes to the sink; without a sink they stay.
    void flush();
    // The bytes not yet handed on.
    std::string_view bytes() const { return {m_buffer.data(), m_buffer.size()}; }
    // Forgets the bytes not yet handed on.
    void clear() { m_buffer.clear(); }

  private:
    // Room the indentation of a line may take beyond its width: it is filled eight bytes at a time.
    static constexpr std::size_t kIndentOverrun = 8;

    static std::size_t maxSize(std::string_view text) { return text.size(); }
    static std::size_t maxSize(const Utf16& text)
    {
        return kMaxUtf8BytesPerWide * text.text.size();
    }
    static std::size_t maxSize(int) { return 11; }
    // A line of plain pieces only (numbers) needs no look at its brackets: such a piece writes at
    // least one byte and never begins with "}" or "]" nor ends with "{" or "[".
    template <typename Piece> static constexpr bool isPlain()
    {
        if constexpr (requires { Piece::kPlain; })
            return Piece::kPlain;
        else
            return false;
    }

    template <CVrmlLinePiece Piece> static std::size_t maxSize(const Piece& piece)
    {
        return piece.maxSize();
    }

    static char* put(char* out, std::string_view text)
    {
        if (!text.empty())
            std::memcpy(out, text.data(), text.size());
        return out + text.size();
    }
    static char* put(char* out, const Utf16& text) { return encodeWideToUtf8(text.text, out); }
    static char* put(char* out, int number) { return std::to_chars(out, out + 11, number).ptr; }
    template <CVrmlLinePiece Piece> static char* put(char* out, const Piece& piece)
    {
        return piece.writeTo(out);
    }

    std::size_t indentWidthAt(int depth) const
    {
        return depth > 0 ? static_cast<std::size_t>(depth) * m_indentWidth : 0;
    }

    template <typename... Pieces> void writeLine(std::size_t indent, const Pieces&... pieces)
    {
        const std::size_t room =
            indent + kIndentOverrun + (std::size_t{0} + ... + maxSize(pieces)) + 1;
        char* start = m_buffer.room(room);
        // The indentation goes in first, eight bytes at a time; the text overwrites what runs over.
        for (std::size_t i = 0; i < indent; i += 8)
            std::memcpy(start + i, &m_indentPattern, 8);
        char* text = start + indent;
        char* end = text;
        ((end = put(end, pieces)), ...);
        if constexpr (sizeof...(Pieces) > 0 && (isPlain<Pieces>() && ...))
        {
            *end = '\n';
            commit(end + 1);
        }
        else
            commit(finishLine(start, text, end));
    }

    // Applies the bracket rule to the text written at [text, end), moves a closing line one level
    // out, and adds the line feed; returns the end of the line.
    char* finishLine(char* start, char* text, char* end)
    {
        if (text == end)
        {
            *start = '\n';
            return start + 1;
        }
        if (*text == '}' || *text == ']')
        {
            --m_depth;
            if (text != start)
            {
                char* moved = start + std::min(indentWidthAt(m_depth),
                                               static_cast<std::size_t>(text - start));
                std::memmove(moved, text, static_cast<std::size_t>(end - text));
                end = moved + (end - text);
            }
        }
        if (end[-1] == '{' || end[-1] == '[')
            ++m_depth;
        *end = '\n';
        return end + 1;
    }

    void commit(const char* end)
    {
        m_buffer.commit(end);
        if (m_sink != nullptr && m_buffer.size() >= kFlushThreshold)
            flush();
    }

    TextBuffer m_buffer;
    Sink* m_sink = nullptr;
    int m_depth = 0;
    std::size_t m_indentWidth = 0;
    std::uint64_t m_indentPattern = 0x2020202020202020ULL;
};
