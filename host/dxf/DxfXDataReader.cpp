/*
 * Turns the flat run of extended data tags of one object into groups per application, finds
 * hyperlinks in such groups, and stores groups on a database object. Parsing is lenient: a bad tag
 * is reported through the read context and skipped or repaired, and reading goes on. The parser
 * leaves the braces of each group paired, which the list search for hyperlinks builds on. Storing
 * is the step that can fail as a whole, and it tells the caller so.
 */
#include "host/dxf/DxfXDataReader.h"

#include <cstdint>

#include "host/db/AcDbCaseFold.h"
#include "host/db/AdsCodes.h"
#include "host/db/acutRb.h"

namespace
{
// An object's data is cut here: a database refuses larger chains.
constexpr std::size_t kMaxItems = 60000;
// A result buffer counts a binary chunk's bytes in a short.
constexpr std::size_t kMaxChunk = 32767;

std::string codeText(int code)
{
    return "group code " + std::to_string(code);
}

// Good for one parse(), which moves the groups out. Items go to the group m_group points at; while
// that is null, tags are skipped.
class XDataParser
{
  public:
    XDataParser(std::span<const DxfTag> tags, DxfReadContext& context)
        : m_tags(tags), m_context(context)
    {
    }

    std::vector<AcDbXDataGroup> parse()
    {
        // An application name is tested first, so it starts a group even after the item limit is
        // reached. The null test has to come before readItem, because push writes through m_group.
        for (m_at = 0; m_at < m_tags.size(); ++m_at)
        {
            const DxfTag& tag = m_tags[m_at];
            if (tag.code == AcDb::kDxfRegAppName)
                startGroup(tag);
            else if (m_group == nullptr)
                skipOutside(tag);
            else if (m_items >= kMaxItems)
                cutShort(tag);
            else
                readItem(tag);
        }
        // No name tag follows the last group, so its open lists are closed here.
        closeGroup();
        return std::move(m_groups);
    }

  private:
    void startGroup(const DxfTag& tag)
    {
        // This has to come first: it may still push braces through m_group, which the push_back
        // below can leave dangling when the vector grows.
        closeGroup();
        // Left null when the name is empty, so that the values after it are skipped and do not
        // join the previous application's group.
        m_group = nullptr;
        std::wstring name = m_context.name(tag);
        if (name.empty())
        {
            m_context.warning(tag, "extended data without an application name; skipped");
            return;
        }
        m_groups.push_back({std::move(name), {}});
        // Taken anew for each group. A repeated application name gets a group of its own; nothing
        // is merged here.
        m_group = &m_groups.back();
        m_depth = 0;
    }

    // A group whose braces do not pair up would be refused: the open lists are closed.
    void closeGroup()
    {
        if (m_group == nullptr || m_depth == 0)
            return;
        // At the end of the input m_at is past the last tag, so the last tag gives the position.
        // With no tags at all m_group is null and this is not reached.
        m_context.issues().warning(
            m_tags[m_at < m_tags.size() ? m_at : m_tags.size() - 1].position(),
            "extended data of \"" + narrow(m_group->appName) + "\": " + std::to_string(m_depth) +
                " unclosed \"{\"; closed");
        // Two lists left open get two closing braces. This also pairs up a list that was cut at
        // kMaxItems.
        for (; m_depth > 0; --m_depth)
            push(AcDb::kDxfXdControlString).text = L"}";
    }

    static std::string narrow(const std::wstring& text)
    {
        std::string out;
        // Used for messages: any character outside ASCII becomes a question mark, so "Wände" reads
        // "W?nde".
        for (wchar_t c : text)
            out += c < 0x80 ? static_cast<char>(c) : '?';
        return out;
    }

    void skipOutside(const DxfTag& tag)
    {
        if (!m_outsideReported)
            m_context.warning(tag, codeText(tag.code) + " outside any application's extended "
                                                        "data; skipped");
        // One warning per parse; a long run of stray tags would otherwise flood the report.
        m_outsideReported = true;
    }

    void cutShort(const DxfTag& tag)
    {
        if (!m_cutReported)
            m_context.warning(tag, "more than " + std::to_string(kMaxItems) +
                                       " extended data values; the rest is skipped");
        m_cutReported = true;
    }

    // Needs a current group. The reference holds until the next push, which may move the items. A
    // point counts as one item although it can take three tags.
    AcDbXDataItem& push(int code)
    {
        ++m_items;
        AcDbXDataItem& item = m_group->items.emplace_back();
        item.code = static_cast<Adesk::Int16>(code);
        return item;
    }

    // readPoint consumes the y and z groups that belong to a point, so one that arrives here lacks
    // its x. The test on the last digit limits these to 1020 to 1023 and 1030 to 1033. A code that
    // fits no branch adds no item.
    void readItem(const DxfTag& tag)
    {
        const int code = tag.code;
        if (code == AcDb::kDxfXdAsciiString || code == AcDb::kDxfXdLayerName)
            push(code).text = m_context.text(tag);
        else if (code == AcDb::kDxfXdHandle)
            push(code).text = m_context.name(tag);
        else if (code == AcDb::kDxfXdControlString)
            readBrace(tag);
        else if (code == AcDb::kDxfXdBinaryChunk)
            readChunk(tag);
        else if (code >= AcDb::kDxfXdXCoord && code <= AcDb::kDxfXdWorldXDir)
            readPoint(tag);
        else if (code >= AcDb::kDxfXdReal && code <= AcDb::kDxfXdScale)
            push(code).point[0] = m_context.real(tag);
        else if (code == AcDb::kDxfXdInteger16)
            push(code).integer = static_cast<Adesk::Int32>(m_context.integerIn(tag, -32768, 32767));
        else if (code >= AcDb::kDxfXdXCoord + 10 && code <= AcDb::kDxfXdWorldXDir + 20 &&
                 code % 10 <= 3)
            m_context.warning(tag, codeText(code) + " without the x value before it; skipped");
        else if (code == AcDb::kDxfXdInteger32)
            push(code).integer =
                static_cast<Adesk::Int32>(m_context.integerIn(tag, INT32_MIN, INT32_MAX));
        else
            m_context.warning(tag, codeText(code) + " is no extended data group; skipped");
    }

    void readBrace(const DxfTag& tag)
    {
        const std::string_view brace = tag.trimmed();
        if (brace == "{")
        {
            ++m_depth;
            // Stored without the blanks the file may have around it, since the hyperlink search
            // compares with the bare brace.
            push(AcDb::kDxfXdControlString).text = L"{";
        }
        else if (brace == "}" && m_depth > 0)
        {
            // Reached only while a list is open, so the depth cannot fall below zero; a surplus
            // closing brace is dropped with a warning.
            --m_depth;
            push(AcDb::kDxfXdControlString).text = L"}";
        }
        else
            m_context.warning(tag, "extended data control string " + DxfIssues::quote(tag.value) +
                                       (brace == "}" ? " closes no list" : " is no brace") +
                                       "; dropped");
    }

    void readChunk(const DxfTag& tag)
    {
        DxfParsed<std::string> bytes = tag.toBytes();
        // A parse problem is reported, but the bytes that were read are still kept.
        if (!bytes.exact())
            tag.reportParse(bytes.status, m_context.issues());
        if (bytes.value.size() > kMaxChunk)
        {
            m_context.warning(tag, "binary chunk of " + std::to_string(bytes.value.size()) +
                                       " bytes cut to " + std::to_string(kMaxChunk));
            bytes.value.resize(kMaxChunk);
        }
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.value.data());
        push(AcDb::kDxfXdBinaryChunk).binary.assign(data, data + bytes.value.size());
    }

    // x from this tag, y and z from the two that follow it (code + 10, code + 20) when they do.
    void readPoint(const DxfTag& tag)
    {
        // The reference stays valid because nothing else is pushed in this method.
        AcDbXDataItem& item = push(tag.code);
        item.point[0] = m_context.real(tag);
        for (int axis = 1; axis < 3; ++axis)
        {
            // For code 1011 this looks for 1021, then 1031. m_at ends on the last tag used, and
            // the loop in parse() steps past it. A missing z is not reported.
            const std::size_t next = m_at + 1;
            if (next < m_tags.size() && m_tags[next].code == tag.code + 10 * axis)
            {
                item.point[axis] = m_context.real(m_tags[next]);
                m_at = next;
            }
            else if (axis == 1)
                m_context.warning(tag, codeText(tag.code) + " without its y value; 0 used");
        }
    }

    std::span<const DxfTag> m_tags;
    DxfReadContext& m_context;
    std::vector<AcDbXDataGroup> m_groups;
    // Points into m_groups.
    AcDbXDataGroup* m_group = nullptr;
    std::size_t m_at = 0;
    // Counted over all groups of the object, not per application.
    std::size_t m_items = 0;
    int m_depth = 0;
    bool m_outsideReported = false;
    bool m_cutReported = false;
};

// The first 1000 value inside the list that opens at `from`, within that list.
std::wstring firstTextInList(const std::vector<AcDbXDataItem>& items, std::size_t from)
{
    int depth = 0;
    for (std::size_t i = from; i < items.size(); ++i)
    {
        const AcDbXDataItem& item = items[i];
        if (item.code == AcDb::kDxfXdControlString)
        {
            // The opening brace at `from` makes the depth 1, and the search ends when it returns
            // to 0. Text in a nested list counts as well.
            depth += item.text == L"{" ? 1 : -1;
            if (depth <= 0)
                break;
        }
        else if (item.code == AcDb::kDxfXdAsciiString)
            return item.text;
    }
    return {};
}
} // namespace

std::vector<AcDbXDataGroup> readDxfXData(std::span<const DxfTag> tags, DxfReadContext& context)
{
    return XDataParser(tags, context).parse();
}

std::vector<AcDbHyperlink> dxfHyperlinks(const std::vector<AcDbXDataGroup>& groups)
{
    // A group gives at most one link: its first string is the address, and the first string in a
    // list directly after it is the description. The items "a.html", "{", "Plan", "}" give a.html
    // described as Plan.
    std::vector<AcDbHyperlink> links;
    for (const AcDbXDataGroup& group : groups)
    {
        if (!acdbNamesEqual(group.appName, L"PE_URL"))
            continue;
        const std::vector<AcDbXDataItem>& items = group.items;
        std::size_t i = 0;
        while (i < items.size() && items[i].code != AcDb::kDxfXdAsciiString)
            ++i;
        // A group without any string gives no link.
        if (i == items.size())
            continue;
        std::wstring description;
        // Other items between the address and the list leave the description empty.
        if (i + 1 < items.size() && items[i + 1].code == AcDb::kDxfXdControlString &&
            items[i + 1].text == L"{")
            description = firstTextInList(items, i + 1);
        links.emplace_back(items[i].text, std::move(description));
    }
    return links;
}

bool storeDxfXData(AcDbObject& object, const std::vector<AcDbXDataGroup>& groups,
                   DxfReadContext& context, DxfPosition where)
{
    if (groups.empty())
        return true;
    AcDbXData data;
    data.replace(groups);
    resbuf* chain = data.chain(nullptr);
    // A null chain counts as out of memory and is reported like a refusal by the object.
    const Acad::ErrorStatus status = chain ? object.setXData(chain) : Acad::eOutOfMemory;
    // The chain belongs to this function and is released whether or not the object accepted the
    // data.
    acutRelRb(chain);
    if (status != Acad::eOk)
        context.issues().error(where, "extended data could not be kept (status " +
                                          std::to_string(static_cast<int>(status)) + ")");
    return status == Acad::eOk;
}
