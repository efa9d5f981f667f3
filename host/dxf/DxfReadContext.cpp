/*
 * Turns raw tag values into text, numbers and handles for the section readers. Text goes through a
 * decoder that setEncoding can replace, with a shortcut for plain ASCII. The number helpers parse
 * through the tag, report what was not exact to the shared issues and still return a value, so
 * their callers need no error path.
 */
#include "host/dxf/DxfReadContext.h"

namespace
{
// Most names and values are plain ASCII without escapes: they need neither iconv nor the escape
// scan, which would otherwise cost more than the rest of reading a name.
bool isPlainAscii(std::string_view raw)
{
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and pass
    // for ASCII. A backslash may begin an escape, so it needs the decoder too.
    for (char c : raw)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\\')
            return false;
    return true;
}
} // namespace

// A decoder exists from the start, so the text helpers never meet a null one before the header is
// read.
DxfReadContext::DxfReadContext(DxfIssues& issues)
    : m_issues(issues), m_decoder(std::make_unique<DxfTextDecoder>("", ""))
{
}

DxfReadContext::~DxfReadContext() = default;

void DxfReadContext::setEncoding(std::string_view acadVersion, std::string_view codePage,
                                 DxfPosition where)
{
    // Destroys the previous decoder: a reference taken from decoder() before this call is no
    // longer valid.
    m_decoder = std::make_unique<DxfTextDecoder>(acadVersion, codePage);
    if (!m_decoder->warning().empty())
        m_issues.warning(where, m_decoder->warning());
}

std::wstring DxfReadContext::text(std::string_view raw) const
{
    // ASCII characters have the same numbers in a wide string, so widening each one is enough.
    if (isPlainAscii(raw))
        return std::wstring(raw.begin(), raw.end());
    return m_decoder->decode(raw);
}

std::wstring DxfReadContext::text(const DxfTag& tag) const
{
    return text(tag.value);
}

const std::wstring& DxfReadContext::scratchName(const DxfTag& tag)
{
    const std::string_view raw = tag.trimmed();
    if (isPlainAscii(raw))
    {
        // In place: assigning from narrow iterators would build a temporary string each time.
        m_scratch.resize(raw.size());
        for (std::size_t i = 0; i < raw.size(); ++i)
            m_scratch[i] = static_cast<wchar_t>(raw[i]);
    }
    else
        m_scratch = m_decoder->decode(raw);
    return m_scratch;
}

double DxfReadContext::real(const DxfTag& tag)
{
    const DxfParsed<double> parsed = tag.toDouble();
    // Not exact covers both repaired and invalid; the status passed on tells them apart.
    if (!parsed.exact())
        tag.reportParse(parsed.status, m_issues);
    return parsed.value;
}

std::int64_t DxfReadContext::integer(const DxfTag& tag)
{
    const DxfParsed<std::int64_t> parsed = tag.toInteger();
    if (!parsed.exact())
        tag.reportParse(parsed.status, m_issues);
    return parsed.value;
}

// A value that cannot be read arrives here as 0, already reported. If 0 lies outside the range it
// is reported again and clamped: with limits 1 to 10 the result is 1.
std::int64_t DxfReadContext::integerIn(const DxfTag& tag, std::int64_t low, std::int64_t high)
{
    const std::int64_t value = integer(tag);
    if (value >= low && value <= high)
        return value;
    m_issues.warning(tag.valuePosition(),
                     "group code " + std::to_string(tag.code) + ": " + std::to_string(value) +
                         " is outside " + std::to_string(low) + " to " + std::to_string(high) +
                         "; " + std::to_string(value < low ? low : high) + " used");
    return value < low ? low : high;
}

std::uint64_t DxfReadContext::handle(const DxfTag& tag)
{
    const DxfParsed<std::uint64_t> parsed = tag.toHandle();
    if (!parsed.ok())
    {
        m_issues.warning(tag.valuePosition(), "group code " + std::to_string(tag.code) + ": " +
                                                  DxfIssues::quote(tag.value) +
                                                  " is no handle; ignored");
        return 0;
    }
    return parsed.value;
}
