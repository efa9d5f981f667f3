/*
 * Edits an ordered list of hyperlinks by position and tolerates indexes out of range: adding
 * clamps them, removing ignores them and item answers null. The links live directly in the vector,
 * so the position of a link shifts when one is added or removed before it.
 */
#include "host/db/AcDbHyperlinkCollection.h"

#include <algorithm>

namespace
{
// Null texts become empty ones, since a std::wstring must not be built from a null pointer.
AcDbHyperlink makeLink(const wchar_t* name, const wchar_t* description, const wchar_t* subLocation)
{
    return AcDbHyperlink(name ? name : L"", description ? description : L"",
                         subLocation ? subLocation : L"");
}
} // namespace

AcDbHyperlink* AcDbHyperlinkCollection::item(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    // Points into the vector's storage, so adding or removing links can invalidate it; fetch the
    // item again afterwards.
    return &m_links[static_cast<std::size_t>(index)];
}

void AcDbHyperlinkCollection::addHead(const wchar_t* name, const wchar_t* description,
                                      const wchar_t* subLocation)
{
    addAt(0, name, description, subLocation);
}

void AcDbHyperlinkCollection::addTail(const wchar_t* name, const wchar_t* description,
                                      const wchar_t* subLocation)
{
    m_links.push_back(makeLink(name, description, subLocation));
}

void AcDbHyperlinkCollection::addAt(int index, const wchar_t* name, const wchar_t* description,
                                    const wchar_t* subLocation)
{
    // Negative indexes are caught before the cast, which would turn them into huge positions. With
    // three links, -2 gives 0 and 9 gives 3, the end.
    const std::size_t at =
        index <= 0 ? 0 : std::min(static_cast<std::size_t>(index), m_links.size());
    m_links.insert(m_links.begin() + static_cast<std::ptrdiff_t>(at),
                   makeLink(name, description, subLocation));
}

void AcDbHyperlinkCollection::removeHead()
{
    if (!m_links.empty())
        m_links.erase(m_links.begin());
}

void AcDbHyperlinkCollection::removeTail()
{
    if (!m_links.empty())
        m_links.pop_back();
}

void AcDbHyperlinkCollection::removeAt(int index)
{
    if (index >= 0 && index < count())
        m_links.erase(m_links.begin() + index);
}
