/*
 * Groups the flat tag stream into sections and records with a lookahead of one tag. A record's end
 * shows only once the next boundary tag has been read, so that tag is put back and then opens the
 * next record or ends the section. Faults in the structure go to the issue list and reading
 * carries on, with flags that keep a run of stray groups down to one message. A section has to be
 * opened before its records can be read.
 */
#include "host/dxf/DxfStructureReader.h"

#include <string>

const DxfTag* DxfRecord::find(int code) const
{
    for (const DxfTag& tag : tags)
        if (tag.code == code)
            return &tag;
    return nullptr;
}

DxfStructureReader::DxfStructureReader(DxfTagReader& tags) : m_tags(tags) {}

// Comments are dropped here, so neither the record code nor the held tag ever sees a 999.
bool DxfStructureReader::take(DxfTag& tag)
{
    if (m_hasPending)
    {
        tag = m_pending;
        m_hasPending = false;
        return true;
    }
    while (m_tags.next(tag))
        if (tag.code != 999)
            return true;
    return false;
}

// There is one slot, so a tag may be put back only after the held one was taken; a second would
// overwrite it.
void DxfStructureReader::putBack(const DxfTag& tag)
{
    m_pending = tag;
    m_hasPending = true;
}

void DxfStructureReader::skipTo(DxfPosition where)
{
    m_hasPending = false;
    m_tags.skipTo(where);
}

// Code 9 starts a record only in HEADER, where 9 $ACADVER and its value group form one; elsewhere
// it is plain data.
bool DxfStructureReader::isBoundary(const DxfTag& tag) const
{
    return tag.code == 0 || (tag.code == 9 && m_section.name == "HEADER");
}

void DxfStructureReader::reportMissingEof()
{
    m_finished = true;
    if (m_tags.format() != DxfTagReader::kNotDxf)
        issues().error(m_tags.stopPosition(), "the file ends without an EOF group");
}

bool DxfStructureReader::nextSection(DxfSection& section)
{
    DxfRecord rest;
    // Skipped records still go through nextRecord, so their nesting faults and a missing ENDSEC
    // are reported.
    while (m_inSection && nextRecord(rest))
        ;
    DxfTag tag;
    while (!m_finished)
    {
        if (!take(tag))
        {
            reportMissingEof();
            break;
        }
        if (tag.is("EOF"))
        {
            m_finished = true;
            break;
        }
        if (tag.is("SECTION"))
        {
            m_section = {std::string_view{}, tag};
            DxfTag name;
            // Anything but a 2 group belongs to the content: with 0 ENDSEC right after SECTION,
            // the tag goes back and the nameless section simply ends.
            if (take(name))
            {
                if (name.code == 2)
                    m_section.name = name.trimmed();
                else
                    putBack(name);
            }
            if (m_section.name.empty())
                issues().error(tag.position(), "SECTION without a name");
            m_inSection = true;
            m_open = false;
            m_strayReported = false;
            m_outsideReported = false;
            m_nesting = {};
            if (m_section.name == "TABLES")
                m_nesting = {"TABLE", "ENDTAB"};
            else if (m_section.name == "BLOCKS")
                m_nesting = {"BLOCK", "ENDBLK"};
            section = m_section;
            return true;
        }
        if (tag.is("ENDSEC"))
            issues().error(tag.position(), "ENDSEC without SECTION");
        else if (!m_outsideReported)
        {
            issues().error(tag.position(),
                           "group " + std::to_string(tag.code) + " " +
                               DxfIssues::quote(tag.trimmed()) +
                               " outside a section; skipped up to the next SECTION");
            m_outsideReported = true;
        }
    }
    return false;
}

void DxfStructureReader::leaveSection()
{
    if (m_open)
        issues().error(m_openPosition,
                       std::string(m_nesting.open) + " without " + std::string(m_nesting.close));
    m_inSection = false;
    m_open = false;
    m_outsideReported = false;
}

bool DxfStructureReader::nextRecord(DxfRecord& record)
{
    if (!m_inSection)
        return false;
    DxfTag tag;
    if (!take(tag))
    {
        issues().error(m_section.start.position(),
                       "section " + std::string(m_section.name) + " has no ENDSEC");
        leaveSection();
        return false;
    }
    if (tag.is("ENDSEC"))
    {
        leaveSection();
        return false;
    }
    // The tag is put back for nextSection, which opens the new section or finishes at EOF;
    // swallowing it would lose a whole section.
    if (tag.is("SECTION") || tag.is("EOF"))
    {
        issues().error(m_section.start.position(),
                       "section " + std::string(m_section.name) + " has no ENDSEC");
        putBack(tag);
        leaveSection();
        return false;
    }
    record.type = isBoundary(tag) ? tag.trimmed() : std::string_view{};
    record.tags.clear();
    record.tags.push_back(tag);
    // If the input ends here the record is still returned; the next call finds no tag and reports
    // the missing ENDSEC.
    while (take(tag))
    {
        if (isBoundary(tag))
        {
            putBack(tag);
            break;
        }
        record.tags.push_back(tag);
    }
    checkNesting(record);
    return true;
}

void DxfStructureReader::checkNesting(const DxfRecord& record)
{
    if (m_nesting.open.empty() || record.tags.front().code != 0)
        return;
    const std::string type(record.type);
    if (record.type == m_nesting.open)
    {
        // TABLE, TABLE, ENDTAB gives one error, at the first TABLE; the second becomes the open
        // one and is closed normally.
        if (m_open)
            issues().error(m_openPosition, type + " without " + std::string(m_nesting.close));
        m_open = true;
        m_openPosition = record.position();
        m_strayReported = false;
    }
    else if (record.type == m_nesting.close)
    {
        if (!m_open)
            issues().error(record.position(), type + " without " + std::string(m_nesting.open));
        m_open = false;
        m_strayReported = false;
    }
    else if (!m_open && !m_strayReported)
    {
        issues().error(record.position(),
                       DxfIssues::quote(record.type) + " outside a " + std::string(m_nesting.open));
        m_strayReported = true;
    }
}
