/*
 * Replays the parsed entries of a registry file to find what a key holds, and writes edited copies
 * of the file. Both reading a key and setting values start from the same scan, which remembers
 * positions of entries rather than data, so an edit knows which entry to replace. The parse itself
 * is not changed by an edit: the new file is returned as bytes, and a caller who wants to read it
 * builds another document from them.
 */
#include "host/win/RegFileDocument.h"

#include <cstdint>

#include "host/win/RegFileText.h"

namespace
{
// Both paths must be folded already. The separator check keeps "AB" from counting as below "A",
// while "A\B" does. A path is not below itself, and everything but the root is below the root.
bool isBelow(const std::wstring& path, const std::wstring& ancestor)
{
    if (ancestor.empty())
        return !path.empty();
    return path.size() > ancestor.size() && path[ancestor.size()] == L'\\' &&
           path.compare(0, ancestor.size(), ancestor) == 0;
}

// Collects output lines; a line left without ending gets one as soon as another line follows.
class LineWriter
{
  public:
    LineWriter(std::string start, std::string eol)
        : m_bytes(std::move(start)), m_eol(std::move(eol))
    {
    }

    void original(std::string_view text, std::string_view ending) { put(text, ending); }
    void added(std::string_view text) { put(text, m_eol); }
    std::string take() { return std::move(m_bytes); }

  private:
    void put(std::string_view text, std::string_view ending)
    {
        // Only a line written with an empty ending leaves the writer open, such as a last line
        // without a line break. Starting closed keeps a break from being put between the byte
        // order mark and the first line.
        if (m_open)
            m_bytes += m_eol;
        m_bytes += text;
        m_bytes += ending;
        m_open = ending.empty();
    }

    std::string m_bytes;
    std::string m_eol;
    bool m_open = false;
};

// Later writes of one name win; the order of first writes is kept.
std::vector<RegFileNamedValue> lastWriteOfEachName(const std::vector<RegFileNamedValue>& values)
{
    // Writing "x" and then "X" leaves one element, "X" with the later data, at the first one's
    // place. Without this, two writes of a new name would add two lines.
    std::vector<RegFileNamedValue> unique;
    std::map<std::wstring, size_t> position;
    for (const RegFileNamedValue& value : values)
    {
        const auto [found, isNew] = position.try_emplace(foldRegName(value.name), unique.size());
        if (isNew)
            unique.push_back(value);
        else
            unique[found->second] = value;
    }
    return unique;
}
} // namespace

RegFileDocument::RegFileDocument(std::string bytes) : m_parse(parseRegFile(std::move(bytes))) {}

// Replays the file from top to bottom, so the result at the end is what is in force. A deletion of
// the key or of one above it throws away all found so far, including the section, so that no edit
// writes into a section that a later line deletes.
RegFileDocument::KeyScan RegFileDocument::scan(const std::wstring& foldedPath) const
{
    KeyScan result;
    result.exists = foldedPath.empty();
    bool inKey = false;
    for (size_t at = 0; at < m_parse.entries.size(); ++at)
    {
        const RegFileEntry& entry = m_parse.entries[at];
        switch (entry.kind)
        {
        case RegFileEntryKind::kKey:
            // Each key line decides anew whether the values that follow count, so a key may be
            // spread over several sections.
            inKey = entry.ours && m_parse.detail(entry).folded == foldedPath;
            if (inKey)
            {
                result.section = at;
                result.hasSection = true;
            }
            // A key line creates the key and every key above it.
            if (inKey || (entry.ours && isBelow(m_parse.detail(entry).folded, foldedPath)))
                result.exists = true;
            break;
        case RegFileEntryKind::kDeletedKey:
            // Values after a deletion line belong to no key until the next key line.
            inKey = false;
            if (entry.ours && (m_parse.detail(entry).folded == foldedPath ||
                               isBelow(foldedPath, m_parse.detail(entry).folded)))
                result = KeyScan{};
            break;
        case RegFileEntryKind::kValue:
            if (inKey)
                result.values[m_parse.detail(entry).folded] = at;
            break;
        case RegFileEntryKind::kDeletedValue:
            if (inKey)
                result.values.erase(m_parse.detail(entry).folded);
            break;
        default:
            break;
        }
    }
    return result;
}

std::optional<RegFileKeyValues> RegFileDocument::key(std::wstring_view path) const
{
    const KeyScan found = scan(foldRegName(path));
    // A missing key gives nullopt, whereas an existing key without values gives an empty map.
    if (!found.exists)
        return std::nullopt;
    RegFileKeyValues values;
    for (const auto& [folded, at] : found.values)
    {
        const RegFileEntryDetail& detail = m_parse.detail(m_parse.entries[at]);
        values[folded] = RegFileNamedValue{detail.valueName, detail.value};
    }
    return values;
}

// New values go after the section's last value line, so that comments and blank lines that
// close the section stay where they are.
size_t RegFileDocument::sectionEndLine(size_t section) const
{
    // Starting at the key line puts new values directly below it when the section has none.
    size_t end = m_parse.entries[section].firstLine;
    for (size_t at = section + 1; at < m_parse.entries.size(); ++at)
    {
        const RegFileEntry& entry = m_parse.entries[at];
        if (entry.kind == RegFileEntryKind::kKey || entry.kind == RegFileEntryKind::kDeletedKey)
            break;
        if (entry.kind == RegFileEntryKind::kValue || entry.kind == RegFileEntryKind::kDeletedValue)
            end = entry.firstLine + entry.lineCount - 1;
    }
    return end;
}

std::string RegFileDocument::lineEnding() const
{
    // The first line that has an ending decides for all added lines, since the last line may have
    // none.
    for (size_t line = 0; line < m_parse.lines.size(); ++line)
        if (!m_parse.ending(line).empty())
            return std::string(m_parse.ending(line));
    return "\n";
}

bool RegFileDocument::endsWithBlankLine() const
{
    if (m_parse.lines.empty())
        return true;
    const std::string_view last = m_parse.text(m_parse.lines.size() - 1);
    return last.find_first_not_of(" \t\r") == std::string_view::npos;
}

std::string RegFileDocument::withValues(std::wstring_view path,
                                        const std::vector<RegFileNamedValue>& values) const
{
    const KeyScan found = scan(foldRegName(path));
    std::map<size_t, std::vector<std::string>> rewritten; // by entry
    std::vector<std::string> added;
    for (const RegFileNamedValue& value : lastWriteOfEachName(values))
    {
        std::vector<std::string> lines = formatRegFileValue(value.name, value.value);
        const auto existing = found.values.find(foldRegName(value.name));
        if (existing != found.values.end())
            rewritten[existing->second] = std::move(lines);
        else
            added.insert(added.end(), lines.begin(), lines.end());
    }
    // A key can exist without a section of its own, through a subkey's line. It then needs one
    // only if there are values to add; a missing key gets one even without values.
    const bool newSection = !found.exists || (!found.hasSection && !added.empty());
    // SIZE_MAX matches no line, so nothing is inserted in the middle when the values go elsewhere.
    const size_t insertAfter =
        found.hasSection && !newSection ? sectionEndLine(found.section) : SIZE_MAX;

    LineWriter out(std::string(m_parse.byteOrderMark()), lineEnding());
    if (!m_parse.hasHeader)
    {
        out.added(kRegFileHeader);
        out.added("");
    }
    // Copies the file entry by entry, so entries must cover its lines in order, or text would be
    // lost. A replaced entry drops all its lines, including continuation lines.
    for (size_t at = 0; at < m_parse.entries.size(); ++at)
    {
        const RegFileEntry& entry = m_parse.entries[at];
        const auto replacement = rewritten.find(at);
        if (replacement != rewritten.end())
            for (const std::string& line : replacement->second)
                out.added(line);
        else
            for (size_t line = entry.firstLine; line < entry.firstLine + entry.lineCount; ++line)
                out.original(m_parse.text(line), m_parse.ending(line));
        if (entry.firstLine + entry.lineCount - 1 == insertAfter)
            for (const std::string& line : added)
                out.added(line);
    }
    if (newSection)
    {
        if (!endsWithBlankLine())
            out.added("");
        out.added(regFileKeyLine(path));
        for (const std::string& line : added)
            out.added(line);
    }
    return out.take();
}

std::string RegFileDocument::repaired() const
{
    LineWriter out(std::string(m_parse.byteOrderMark()), lineEnding());
    if (!m_parse.hasHeader)
    {
        out.added(kRegFileHeader);
        out.added("");
    }
    // Comments cost a byte a line; a file they would push over the size limit loses its
    // unreadable lines instead (they are kept with the damaged file).
    size_t commentedLines = 0;
    for (const RegFileEntry& entry : m_parse.entries)
        if (entry.kind == RegFileEntryKind::kUnreadable)
            commentedLines += entry.lineCount;
    // Commenting adds one byte per unreadable line. The 4 leaves room for the two line ends after
    // the header, at two bytes each for CRLF.
    const bool comment =
        m_parse.bytes.size() + commentedLines + kRegFileHeader.size() + 4 <= kRegFileMaxBytes;
    for (const RegFileEntry& entry : m_parse.entries)
        for (size_t line = entry.firstLine; line < entry.firstLine + entry.lineCount; ++line)
        {
            const std::string_view text = m_parse.text(line);
            if (entry.kind != RegFileEntryKind::kUnreadable)
                out.original(text, m_parse.ending(line));
            else if (comment && isRegFileText(text))
                out.original(";" + std::string(text), m_parse.ending(line));
        }
    return out.take();
}
