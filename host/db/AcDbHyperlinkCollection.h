#pragma once
#include <vector>

#include "host/db/AcDbHyperlink.h"

// An ordered list of hyperlinks, owning them. Indexes run from 0 to count() - 1.
class AcDbHyperlinkCollection
{
  public:
    AcDbHyperlinkCollection() = default;
    explicit AcDbHyperlinkCollection(std::vector<AcDbHyperlink> links) : m_links(std::move(links))
    {
    }
    virtual ~AcDbHyperlinkCollection() = default;

    int count() const { return static_cast<int>(m_links.size()); }
    // Null for an index out of range. The hyperlink belongs to the collection.
    AcDbHyperlink* item(int index) const;

    void addHead(const wchar_t* name, const wchar_t* description,
                 const wchar_t* subLocation = nullptr);
    void addTail(const wchar_t* name, const wchar_t* description,
                 const wchar_t* subLocation = nullptr);
    // Inserts before `index`; an index past the end appends.
    void addAt(int index, const wchar_t* name, const wchar_t* description,
               const wchar_t* subLocation = nullptr);
    void removeHead();
    void removeTail();
    void removeAt(int index);
    void removeAll() { m_links.clear(); }

    const std::vector<AcDbHyperlink>& links() const { return m_links; }

  private:
    // Mutable so that item() may hand out a changeable hyperlink of a const collection, as the
    // host's interface does.
    mutable std::vector<AcDbHyperlink> m_links;
};
