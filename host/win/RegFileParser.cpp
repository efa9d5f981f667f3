/*
 * Reads registry export text in one forward pass: parseRegFile cuts the bytes into physical lines,
 * and Parser groups those lines into entries that cover them in order. Lines and details are held
 * as offsets and indexes, not as views or pointers, so the result can be moved. A line that cannot
 * be read becomes an unreadable entry and reading goes on after it. The section state left by each
 * key line decides whether the values below it are accepted. regFileKeyLine goes the other way and
 * writes a key line in the form the reader expects.
 */
#include "host/win/RegFileParser.h"

#include "host/win/QuotedText.h"
#include "host/win/RegFileText.h"
#include "host/win/WideText.h"

namespace
{
constexpr std::string_view kCurrentUser = "HKEY_CURRENT_USER";
// Roots a registry export may hold; their keys are kept in the file but are not part of this hive.
constexpr std::string_view kOtherRoots[] = {"HKEY_LOCAL_MACHINE", "HKEY_CLASSES_ROOT", "HKEY_USERS",
                                            "HKEY_CURRENT_CONFIG"};

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    // A carriage return is stripped only at the back: splitLines takes one as part of the line
    // ending, but a line ending in "\r\r\n", or a last line ending in a bare "\r", still carries
    // one here.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Folds ASCII letters only, without any locale, which is enough because the root names it is used
// for are plain ASCII.
bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t at = 0; at < a.size(); ++at)
        if ((a[at] >= 'a' && a[at] <= 'z' ? a[at] - 32 : a[at]) !=
            (b[at] >= 'a' && b[at] <= 'z' ? b[at] - 32 : b[at]))
            return false;
    return true;
}

// Records where each line stands without copying text. "a\r\nb" gives offset 0, length 1, ending
// 2, then offset 3, length 1, ending 0. A final line break adds no empty line after it, and an
// empty body gives no lines. The 32-bit casts hold because parseRegFile has already turned away
// files above kRegFileMaxBytes.
void splitLines(RegFileParse& parse)
{
    const std::string_view bytes = parse.bytes;
    for (size_t start = parse.bodyStart; start < bytes.size();)
    {
        const size_t newline = bytes.find('\n', start);
        size_t end = newline == std::string_view::npos ? bytes.size() : newline;
        RegFileParse::Line line;
        line.offset = static_cast<std::uint32_t>(start);
        if (newline != std::string_view::npos)
        {
            line.endingLength = 1;
            // The end > start test keeps an empty first line from reading the byte before the
            // start of the buffer.
            if (end > start && bytes[end - 1] == '\r')
            {
                line.endingLength = 2;
                --end;
            }
        }
        line.length = static_cast<std::uint32_t>(end - start);
        parse.lines.push_back(line);
        start = end + line.endingLength;
    }
}

// Where the parser stands: it decides what a value line belongs to.
enum class Section
{
    kNone,   // before the first key line
    kKey,    // after a readable key line (of any root, deleted or not)
    kBroken, // after an unreadable key line: its values cannot be placed
};

class Parser
{
  public:
    explicit Parser(RegFileParse& out) : m_out(out) {}

    void run()
    {
        for (size_t at = 0; at < m_out.lines.size();)
        {
            RegFileEntry entry = readEntry(at);
            at += entry.lineCount;
            // Runs of layout or of unreadable lines are one entry each: a file of nothing but line
            // breaks must not cost an entry per byte.
            RegFileEntry* last = m_out.entries.empty() ? nullptr : &m_out.entries.back();
            if (last && last->kind == entry.kind &&
                (entry.kind == RegFileEntryKind::kLayout ||
                 entry.kind == RegFileEntryKind::kUnreadable))
                last->lineCount += entry.lineCount;
            else
                m_out.entries.push_back(entry);
        }
    }

  private:
    // Reads the entry that starts at this line. The text check comes first, so the later steps and
    // their UTF-8 conversions see only well-formed text without NUL.
    RegFileEntry readEntry(size_t at)
    {
        RegFileEntry entry;
        entry.firstLine = static_cast<std::uint32_t>(at);
        const std::string_view raw = m_out.text(at);
        if (!isRegFileText(raw))
            return unreadable(entry, raw.find('\0') != std::string_view::npos
                                         ? "NUL character (not a text file?)"
                                         : "not UTF-8 text");
        const std::string_view text = trimmed(raw);
        if (text.empty() || text.front() == ';')
            return kind(entry, RegFileEntryKind::kLayout);
        // Exports pasted together repeat the first line; only the one before all keys counts.
        if (text == kRegFileHeader || text == "REGEDIT4")
        {
            m_out.hasHeader = m_out.hasHeader || !m_contentSeen;
            return kind(entry, RegFileEntryKind::kHeader);
        }
        // m_contentSeen is set right after this, so a missing header is reported at most once. A
        // file of nothing but blank lines and comments gets no such fault.
        if (!m_out.hasHeader && !m_contentSeen)
            fault(at, "missing first line \"" + std::string(kRegFileHeader) + "\"");
        m_contentSeen = true;
        if (text.front() == '[')
            return readKey(entry, text);
        if (text.front() == '"' || text.front() == '@')
            return readValue(entry, text);
        return unreadable(entry, "expected [key], \"name\"=data, @=data or a ; comment");
    }

    RegFileEntry readKey(RegFileEntry& entry, std::string_view text)
    {
        // Set before any check, so that each early return leaves the section broken and the values
        // below are not credited to the previous key. Only a fully accepted key line changes it to
        // kKey.
        m_section = Section::kBroken;
        if (text.back() != ']')
            return unreadable(entry, "key line without closing ']'");
        // A lone "[" has already failed the closing bracket test, so the text holds at least two
        // characters here and the subtraction cannot wrap.
        std::string_view path = text.substr(1, text.size() - 2);
        const bool deleted = !path.empty() && path.front() == '-';
        if (deleted)
            path.remove_prefix(1);
        const size_t slash = path.find('\\');
        const std::string_view root = path.substr(0, slash);
        const std::string_view below =
            slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        RegFileEntryDetail detail;
        if (equalsNoCase(root, kCurrentUser))
            entry.ours = true;
        else if (!isOtherRoot(root))
            return unreadable(entry, "unknown root key " + quotedText(root));
        if (deleted && slash == std::string_view::npos)
            return unreadable(entry, "a root key cannot be deleted");
        // A bare root has no path to check and keeps an empty folded name. With a backslash but
        // nothing after it, the path is checked and refused as an empty part.
        if (slash != std::string_view::npos)
        {
            const std::wstring wide = utf8ToWide(below);
            if (const char* why = keyPathFault(wide))
                return unreadable(entry, why);
            detail.folded = foldRegName(wide);
        }
        m_section = Section::kKey;
        addDetail(entry, std::move(detail));
        return kind(entry, deleted ? RegFileEntryKind::kDeletedKey : RegFileEntryKind::kKey);
    }

    static bool isOtherRoot(std::string_view root)
    {
        for (std::string_view other : kOtherRoots)
            if (equalsNoCase(root, other))
                return true;
        return false;
    }

    static const char* keyPathFault(std::wstring_view path)
    {
        if (path.size() > kRegMaxKeyPathChars)
            return "key name longer than 2048 characters";
        size_t partStart = 0;
        // Runs one step past the last character so that the final part is checked like the others.
        // For "A\" the first part ends at 1, partStart becomes 2, and the step at 2 finds an empty
        // part.
        for (size_t at = 0; at <= path.size(); ++at)
        {
            if (at < path.size() && path[at] != L'\\')
                continue;
            if (at == partStart)
                return "empty part in a key name";
            if (at - partStart > kRegMaxKeyPartChars)
                return "key name part longer than 255 characters";
            partStart = at + 1;
        }
        return nullptr;
    }

    RegFileEntry readValue(RegFileEntry& entry, std::string_view text)
    {
        std::string name;
        // Starts past the opening quote or the '@'. The '@' form leaves the name empty.
        size_t at = 1;
        if (text.front() == '"')
        {
            for (; at < text.size() && text[at] != '"'; ++at)
            {
                if (text[at] == '\\' && at + 1 < text.size() &&
                    (text[at + 1] == '\\' || text[at + 1] == '"'))
                    ++at;
                name += text[at];
            }
            if (at == text.size())
                return unreadable(entry, "value name without closing quote");
            ++at;
        }
        std::string_view rest = trimmed(text.substr(at));
        if (rest.empty() || rest.front() != '=')
            return unreadable(entry, "value name not followed by '='");
        std::string data(trimmed(rest.substr(1)));
        // Continued lines are joined before the name length and section are checked, so a value
        // refused for those reasons still takes its whole hex list with it instead of leaving each
        // continued line as a separate fault.
        if (!joinContinuedLines(entry, data))
            return entry;
        RegFileEntryDetail detail;
        detail.valueName = utf8ToWide(name);
        if (detail.valueName.size() > kRegMaxValueNameChars)
            return unreadable(entry, "value name longer than 16383 characters");
        if (m_section == Section::kNone)
            return unreadable(entry, "value before the first [key] line");
        if (m_section == Section::kBroken)
            return unreadable(entry, "value of an unreadable key line");
        RegFileData parsed = parseRegFileData(data);
        if (parsed.kind == RegFileData::Kind::kFault)
            return unreadable(entry, parsed.fault);
        detail.folded = foldRegName(detail.valueName);
        detail.value = std::move(parsed.value);
        addDetail(entry, std::move(detail));
        return kind(entry, parsed.kind == RegFileData::Kind::kDeleted
                               ? RegFileEntryKind::kDeletedValue
                               : RegFileEntryKind::kValue);
    }

    // A hex list ending in a backslash goes on with the next line. The continuation is taken only
    // when that line can be part of a list, so that a stray backslash cannot swallow the next
    // value.
    bool joinContinuedLines(RegFileEntry& entry, std::string& data)
    {
        if (!isRegFileHexData(data))
            return true;
        while (!data.empty() && data.back() == '\\')
        {
            data.pop_back();
            while (!data.empty() && (data.back() == ' ' || data.back() == '\t'))
                data.pop_back();
            // lineCount has grown with each line joined so far, so this is the first line not yet
            // taken.
            const size_t next = entry.firstLine + entry.lineCount;
            if (next == m_out.lines.size())
            {
                unreadable(entry, "hex list continued past the end of the file");
                return false;
            }
            const std::string_view raw = m_out.text(next);
            const std::string_view more = trimmed(raw);
            // On refusal lineCount stays as it is, so the next line is read again as an entry of
            // its own and only the unfinished value is lost.
            if (!isRegFileText(raw) || more.empty() || more.front() == '[' || more.front() == '"' ||
                more.front() == '@' || more.front() == ';')
            {
                unreadable(entry, "hex list continued, but the next line is not part of it");
                return false;
            }
            // Puts in the separator when the break stood between two bytes without a comma:
            // "hex:01\" followed by "02" becomes "hex:01,02". If the added text ends in a
            // backslash too, the loop goes on.
            if (data.back() != ',' && data.back() != ':')
                data += ',';
            data += more;
            ++entry.lineCount;
        }
        return true;
    }

    // Called only once an entry has passed its checks, so refused lines leave no detail behind.
    // The index is taken before the push and stays valid when the vector grows.
    void addDetail(RegFileEntry& entry, RegFileEntryDetail detail)
    {
        entry.detail = static_cast<std::uint32_t>(m_out.details.size());
        m_out.details.push_back(std::move(detail));
    }

    RegFileEntry& kind(RegFileEntry& entry, RegFileEntryKind k)
    {
        entry.kind = k;
        return entry;
    }

    // The fault names the entry's first line, even when the trouble lies in a later line of a
    // continued hex list.
    RegFileEntry& unreadable(RegFileEntry& entry, const std::string& why)
    {
        entry.kind = RegFileEntryKind::kUnreadable;
        fault(entry.firstLine, "unreadable line, " + why);
        return entry;
    }

    // Only the first fault is told; the rest are counted.
    void fault(size_t line, std::string what)
    {
        // Lines are read from top to bottom, so the fault kept is the earliest one found. The
        // index counts from 0, the reported line from 1.
        if (m_out.faultCount++ == 0)
            m_out.firstFault = RegFileFault{line + 1, std::move(what)};
    }

    RegFileParse& m_out;
    Section m_section = Section::kNone;
    bool m_contentSeen = false;
};
} // namespace

RegFileParse parseRegFile(std::string bytes)
{
    RegFileParse parse;
    parse.bytes = std::move(bytes);
    constexpr std::string_view kUtf8Signature = "\xEF\xBB\xBF";
    if (std::string_view(parse.bytes).substr(0, kUtf8Signature.size()) == kUtf8Signature)
        parse.bodyStart = kUtf8Signature.size();
    // The size is checked before any line is split. The bytes are dropped and bodyStart goes back
    // to 0, so the result has no lines or entries, just one fault.
    if (parse.bytes.size() > kRegFileMaxBytes)
    {
        parse.bytes.clear();
        parse.bodyStart = 0;
        parse.faultCount = 1;
        parse.firstFault = RegFileFault{1, "file too large to be read"};
        return parse;
    }
    splitLines(parse);
    Parser(parse).run();
    return parse;
}

std::string regFileKeyLine(std::wstring_view path)
{
    std::string line = "[" + std::string(kCurrentUser);
    // An empty path gives the bare root without a trailing backslash, which readKey would refuse
    // as an empty part.
    if (!path.empty())
        line += "\\" + wideToUtf8(path);
    return line + "]";
}
