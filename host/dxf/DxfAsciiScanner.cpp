#include "host/dxf/DxfAsciiScanner.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace
{
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Group codes are small non-negative integers; anything larger is a value line out of step.
constexpr int kMaxGroupCode = 32767;

// A group code line: digits, optionally padded with blanks on either side.
inline bool parseGroupCode(std::string_view text, int& code)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    int value = 0;
    const std::size_t firstDigit = i;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
    {
        value = value * 10 + (text[i] - '0');
        if (value > kMaxGroupCode)
            return false;
    }
    if (i == firstDigit)
        return false;
    while (i < n && isBlank(text[i]))
        ++i;
    code = value;
    return i == n;
}

// Bytes that may end a file without meaning anything: blank lines, DOS end-of-file marks, NULs.
// The offset of the next LF at or after `from`, or `size`. Most lines of a drawing are a few
// bytes long, where the set-up of a vectorised memchr costs more than the search: they are
// searched eight bytes at a time (a word holds an LF where (x - 0x01..) & ~x & 0x80.. is set, x
// being the word xor LFs; the lowest such byte is the first LF). Long lines go to memchr.
inline std::size_t findLineFeed(const char* base, std::size_t from, std::size_t size)
{
    std::size_t i = from;
    if constexpr (std::endian::native == std::endian::little)
    {
        constexpr std::uint64_t kOnes = 0x0101010101010101;
        constexpr std::uint64_t kHighBits = 0x8080808080808080;
        constexpr std::uint64_t kLineFeeds = kOnes * '\n';
        constexpr std::size_t kShortLine = 64;
        for (; i + 8 <= size && i - from < kShortLine; i += 8)
        {
            std::uint64_t word;
            std::memcpy(&word, base + i, sizeof word);
            const std::uint64_t x = word ^ kLineFeeds;
            if (const std::uint64_t found = (x - kOnes) & ~x & kHighBits)
                return i + static_cast<std::size_t>(std::countr_zero(found) >> 3);
        }
    }
    const void* lf = std::memchr(base + i, '\n', size - i);
    return lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - base) : size;
}

bool isFiller(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\x1a' || c == '\0';
}
} // namespace

DxfAsciiScanner::DxfAsciiScanner(std::string_view bytes, std::size_t start)
    : m_bytes(bytes), m_pos(start), m_stop(start), m_done(false)
{
}

DxfAsciiScanner::DxfAsciiScanner(std::string_view bytes, std::size_t start, std::size_t firstLine)
    : m_bytes(bytes), m_pos(start), m_line(firstLine - 1), m_stop(start), m_done(false)
{
}

void DxfAsciiScanner::skipTo(DxfPosition where)
{
    m_pos = where.offset;
    m_stop = where.offset;
    m_line = where.line - 1;
}

bool DxfAsciiScanner::startsLikeDxf(std::string_view bytes, std::size_t start)
{
    DxfAsciiScanner scanner(bytes, start);
    if (start >= bytes.size())
        return false;
    const Line first = scanner.readLine();
    int code = -1;
    return parseGroupCode(scanner.content(first), code) && (code == 0 || code == 999);
}

inline DxfAsciiScanner::Line DxfAsciiScanner::readLine()
{
    const char* base = m_bytes.data();
    Line line{m_pos, m_bytes.size(), m_bytes.size()};
    line.contentEnd = findLineFeed(base, m_pos, m_bytes.size());
    if (line.contentEnd < m_bytes.size())
        line.end = line.contentEnd + 1;
    // CRLF, and CR CR LF from files that went through two text-mode copies.
    while (line.contentEnd > line.begin && base[line.contentEnd - 1] == '\r')
        --line.contentEnd;
    m_pos = line.end;
    ++m_line;
    return line;
}

inline std::string_view DxfAsciiScanner::content(const Line& line) const
{
    return {m_bytes.data() + line.begin, line.contentEnd - line.begin};
}

bool DxfAsciiScanner::onlyFillerFrom(std::size_t offset)
{
    // Asked for every skipped line, so the last non-filler byte found is remembered: a run of
    // blank lines before junk must not be scanned again for each of its lines.
    if (m_nonFillerKnown && offset <= m_nonFiller)
        return false;
    for (std::size_t i = offset; i < m_bytes.size(); ++i)
        if (!isFiller(m_bytes[i]))
        {
            m_nonFiller = i;
            m_nonFillerKnown = true;
            return false;
        }
    return true;
}

void DxfAsciiScanner::noteBadLine(const Line& line, std::size_t number)
{
    if (m_badLines++ == 0)
    {
        m_badStart = {line.begin, number};
        m_badText = DxfIssues::quote(content(line));
    }
}

void DxfAsciiScanner::reportBadRun(DxfIssues& issues)
{
    if (m_badLines == 0)
        return;
    std::string message = "invalid group code " + m_badText;
    message +=
        m_badLines == 1 ? "; line skipped" : "; " + std::to_string(m_badLines) + " lines skipped";
    issues.error(m_badStart, std::move(message));
    m_badLines = 0;
}

bool DxfAsciiScanner::next(DxfTag& tag, DxfIssues& issues)
{
    while (!m_done)
    {
        if (m_pos >= m_bytes.size())
            break;
        const std::size_t codeLineNumber = m_line + 1;
        const Line codeLine = readLine();
        int code = 0;
        if (!parseGroupCode(content(codeLine), code))
        {
            if (onlyFillerFrom(codeLine.begin))
            {
                m_line = codeLineNumber - 1;
                break;
            }
            noteBadLine(codeLine, codeLineNumber);
            continue;
        }
        if (m_badLines != 0)
            reportBadRun(issues);
        if (m_pos >= m_bytes.size())
        {
            issues.error({codeLine.begin, codeLineNumber},
                         "group code " + std::to_string(code) + " has no value line");
            m_stop = codeLine.begin;
            m_line = codeLineNumber - 1;
            m_done = true;
            return false;
        }
        const Line valueLine = readLine();
        tag.code = code;
        tag.value = content(valueLine);
        tag.span = {codeLine.begin, valueLine.end};
        tag.line = codeLineNumber;
        tag.binary = false;
        tag.real = 0;
        tag.integer = 0;
        m_stop = valueLine.end;
        m_done = tag.is("EOF");
        return true;
    }
    reportBadRun(issues);
    m_done = true;
    return false;
}
