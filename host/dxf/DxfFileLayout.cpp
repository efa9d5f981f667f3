/*
 * Finds the byte offsets of sections, tables and the end of a DXF buffer, and gathers the tags of
 * requested records. DxfFileLayout::scan creates the layout and a LayoutWalk fills it by reference
 * in a single pass. Each 0 group goes to boundary, which resets the state of the record before it;
 * other groups go to inside, which reads them by what the preceding tag announced.
 */
#include "host/dxf/DxfFileLayout.h"

#include "host/dxf/DxfTagReader.h"

namespace
{
class LayoutWalk
{
  public:
    LayoutWalk(std::string_view bytes, const std::set<std::size_t>& wanted, DxfFileLayout& layout)
        : m_reader(bytes), m_wanted(wanted), m_layout(layout)
    {
    }

    void walk()
    {
        DxfTag tag;
        while (m_reader.next(tag))
        {
            // Skipped before dispatch, so a comment between SECTION and its name does not use up
            // the expectation, and no comment lands in a collected record.
            if (tag.code == 999)
                continue;
            if (tag.code == 0)
                boundary(tag);
            else
                inside(tag);
            if (m_record != nullptr)
                m_record->push_back(tag);
        }
    }

  private:
    enum class Expect
    {
        kNothing,
        kSectionName,
        kTableName,
        kHandseed,
    };

    void boundary(const DxfTag& tag)
    {
        m_record = nullptr;
        m_inTableHead = false;
        m_expect = Expect::kNothing;
        const std::string_view type = tag.trimmed();
        if (type == "SECTION")
        {
            m_expect = Expect::kSectionName;
            m_sectionStart = tag.span.begin;
            m_section = {};
        }
        else if (type == "ENDSEC")
        {
            if (m_section == "HEADER")
                m_layout.headerEnd = tag.span.begin;
            else if (m_section == "TABLES")
                m_layout.tablesEnd = tag.span.begin;
            m_section = {};
        }
        else if (type == "EOF")
            m_layout.eof = tag.span.begin;
        else if (type == "TABLE" && m_section == "TABLES")
        {
            m_expect = Expect::kTableName;
            m_inTableHead = true;
            m_inAppIdTable = false;
        }
        else if (type == "ENDTAB" && m_inAppIdTable)
        {
            m_layout.appIdEnd = tag.span.begin;
            m_inAppIdTable = false;
        }
        // Wanted records are matched by offset alone, whatever their type. The pointer stays valid
        // while more records are added because std::map does not move its elements; walk then
        // appends this 0 group first.
        if (m_wanted.count(tag.span.begin) != 0)
            m_record = &m_layout.records[tag.span.begin];
    }

    void inside(const DxfTag& tag)
    {
        switch (m_expect)
        {
        case Expect::kSectionName:
            if (tag.code == 2)
                enterSection(tag.trimmed());
            break;
        case Expect::kTableName:
            if (tag.code == 2)
                m_inAppIdTable = tag.trimmed() == "APPID";
            break;
        case Expect::kHandseed:
            // The span is kept even when the value does not parse as a handle; handseed then keeps
            // its earlier value.
            m_layout.handseedValue = tag.span;
            if (const DxfParsed<std::uint64_t> seed = tag.toHandle(); seed.ok())
                m_layout.handseed = seed.value;
            break;
        case Expect::kNothing:
            break;
        }
        // An expectation lasts for one tag only. It must be cleared before the $HANDSEED test
        // below, which sets it for the next tag.
        m_expect = Expect::kNothing;
        // The next 0 group clears m_inTableHead, so the handles of the table's own records cannot
        // replace the handle of the table.
        if (m_inTableHead && m_inAppIdTable && tag.code == 5)
            if (const DxfParsed<std::uint64_t> handle = tag.toHandle(); handle.ok())
                m_layout.appIdTableHandle = handle.value;
        if (m_section == "HEADER" && tag.code == 9 && tag.trimmed() == "$HANDSEED")
            m_expect = Expect::kHandseed;
    }

    void enterSection(std::string_view name)
    {
        m_section = name;
        if (name == "HEADER")
            m_layout.hasHeader = true;
        else if (name == "TABLES")
            m_layout.hasTables = true;
        // The name comes after the 0 group, hence the saved start. With HEADER, TABLES, BLOCKS,
        // ENTITIES the result is the offset of the BLOCKS section's 0 group.
        if (name != "HEADER" && name != "CLASSES" && name != "TABLES" &&
            m_layout.firstContentSection == DxfFileLayout::kNone)
            m_layout.firstContentSection = m_sectionStart;
    }

    DxfTagReader m_reader;
    const std::set<std::size_t>& m_wanted;
    DxfFileLayout& m_layout;
    std::string_view m_section;
    std::size_t m_sectionStart = 0;
    Expect m_expect = Expect::kNothing;
    bool m_inTableHead = false;
    bool m_inAppIdTable = false;
    std::vector<DxfTag>* m_record = nullptr;
};
} // namespace

DxfFileLayout DxfFileLayout::scan(std::string_view bytes, const std::set<std::size_t>& wanted)
{
    DxfFileLayout layout;
    LayoutWalk(bytes, wanted, layout).walk();
    return layout;
}
