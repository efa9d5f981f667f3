/*
 * Reads menu files and keeps the groups loaded from them in one process-wide list. load takes the
 * whole file into memory, lets parse fill a local Group and stores it only when find knows no
 * group of that name, so a refused file leaves the list unchanged. The reading is a text scan:
 * tagsNamed cuts out the tags of one name, attribute picks a quoted value from a tag and decoded
 * resolves its entities. acedIsMenuGroupLoaded asks the same list.
 */
#include "host/ed/AcEdMenuGroups.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "host/db/AcDbCaseFold.h"
#include "host/win/WidePath.h"
#include "host/win/WideText.h"

namespace
{
// Goes through the text once, and what is put out is not looked at again: "&amp;lt;" gives "&lt;",
// not "<". An ampersand that begins none of the entities is copied as it stands.
std::string decoded(const std::string& text)
{
    static const std::pair<const char*, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (std::size_t at = 0; at < text.size();)
    {
        bool replaced = false;
        if (text[at] == '&')
            for (const auto& [entity, c] : kEntities)
                if (text.compare(at, std::strlen(entity), entity) == 0)
                {
                    out += c;
                    at += std::strlen(entity);
                    replaced = true;
                    break;
                }
        if (!replaced)
            out += text[at++];
    }
    return out;
}

// The value of attribute `name` inside the tag text `tag`; empty when it has none.
std::string attribute(const std::string& tag, const std::string& name)
{
    // The leading blank keeps `name` from matching the end of a longer attribute name. It relies
    // on tagsNamed having turned line breaks and tabs into blanks.
    const std::string key = " " + name + "=\"";
    const std::size_t begin = tag.find(key);
    if (begin == std::string::npos)
        return std::string();
    const std::size_t valueBegin = begin + key.size();
    const std::size_t end = tag.find('"', valueBegin);
    return end == std::string::npos ? std::string()
                                    : decoded(tag.substr(valueBegin, end - valueBegin));
}

// Every tag "<name ...>" of the text, in order.
std::vector<std::string> tagsNamed(const std::string& text, const std::string& name)
{
    std::vector<std::string> tags;
    const std::string open = "<" + name;
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1))
    {
        // The character after the name must end it, so a search for "item" passes over "<items".
        const char next = at + open.size() < text.size() ? text[at + open.size()] : '\0';
        if (next != ' ' && next != '>' && next != '/' && next != '\n' && next != '\t')
            continue;
        // The tag runs up to the first '>', so a value has to spell that character as &gt;.
        const std::size_t end = text.find('>', at);
        if (end == std::string::npos)
            break;
        std::string tag = text.substr(at, end - at);
        std::replace_if(
            tag.begin(), tag.end(), [](char c) { return c == '\n' || c == '\t' || c == '\r'; },
            ' ');
        tags.push_back(std::move(tag));
    }
    return tags;
}
} // namespace

AcEdMenuGroups& AcEdMenuGroups::instance()
{
    static AcEdMenuGroups groups;
    return groups;
}

// Appends to the items of `group`, so callers pass a fresh one; the path is left to load. Items
// count wherever they stand in the text, and only the first pulldown gives its name.
bool AcEdMenuGroups::parse(const std::string& text, Group& group, std::string& error)
{
    const std::vector<std::string> menus = tagsNamed(text, "menu");
    if (menus.size() != 1 || attribute(menus.front(), "group").empty())
    {
        error = "it is no menu file (one <menu group=\"...\"> expected)";
        return false;
    }
    group.name = utf8ToWide(attribute(menus.front(), "group"));
    const std::vector<std::string> pulldowns = tagsNamed(text, "pulldown");
    if (!pulldowns.empty())
        group.pulldown = utf8ToWide(attribute(pulldowns.front(), "name"));
    for (const std::string& tag : tagsNamed(text, "item"))
        group.items.push_back({utf8ToWide(attribute(tag, "command")),
                               utf8ToWide(attribute(tag, "label")),
                               utf8ToWide(attribute(tag, "help"))});
    return true;
}

bool AcEdMenuGroups::load(const std::wstring& path, std::string& error)
{
    std::ifstream file(widePath(path), std::ios::binary);
    if (!file)
    {
        error = "Unable to load the menu \"" + wideToUtf8(path) + "\": the file cannot be read";
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    Group group;
    std::string why;
    if (!parse(text, group, why))
    {
        error = "Unable to load the menu \"" + wideToUtf8(path) + "\": " + why;
        return false;
    }
    if (find(group.name) != nullptr)
    {
        error = "The menu group \"" + wideToUtf8(group.name) + "\" is loaded already";
        return false;
    }
    group.path = path;
    m_groups.push_back(std::move(group));
    return true;
}

bool AcEdMenuGroups::unload(const std::wstring& group)
{
    return std::erase_if(m_groups, [&](const Group& loaded)
                         { return acdbNamesEqual(loaded.name, group); }) > 0;
}

// The pointer leads into m_groups, so it must not be kept across a load or unload.
const AcEdMenuGroups::Group* AcEdMenuGroups::find(const std::wstring& group) const
{
    for (const Group& loaded : m_groups)
        if (acdbNamesEqual(loaded.name, group))
            return &loaded;
    return nullptr;
}

bool acedIsMenuGroupLoaded(const wchar_t* groupName)
{
    // Null is tested first because find takes a std::wstring, which cannot be built from a null
    // pointer.
    return groupName != nullptr && AcEdMenuGroups::instance().find(groupName) != nullptr;
}
