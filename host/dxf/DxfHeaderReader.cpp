/*
 * Copies selected header variables, one record per call, into a DxfHeaderValues held by reference.
 * The read method chooses the target by the record's type, while point and word extract the value.
 * Tag 0 is the group with the variable's name, so single values are taken from tag 1.
 */
#include "host/dxf/DxfHeaderReader.h"

DxfHeaderReader::DxfHeaderReader(DxfReadContext& context, DxfHeaderValues& values)
    : m_context(context), m_values(values)
{
}

AcGePoint3d DxfHeaderReader::point(const DxfRecord& record)
{
    AcGePoint3d point;
    // The tens digit picks the axis: code 20 gives 20 / 10 - 1 = 1, which is y. A coordinate the
    // record lacks keeps its default.
    for (const DxfTag& tag : record.tags)
        if (tag.code == 10 || tag.code == 20 || tag.code == 30)
            point[static_cast<unsigned>(tag.code / 10 - 1)] = m_context.real(tag);
    return point;
}

// The first value of a variable that holds one word: a version, a code page, a handle.
std::string_view DxfHeaderReader::word(const DxfRecord& record)
{
    return record.tags.size() > 1 ? record.tags[1].trimmed() : std::string_view{};
}

void DxfHeaderReader::read(const DxfRecord& record)
{
    const std::string_view name = record.type;
    if (name == "$ACADVER")
        m_values.acadVersion = word(record);
    else if (name == "$DWGCODEPAGE")
        m_values.codePage = word(record);
    else if (name == "$UCSORG")
    {
        m_values.ucsOrigin = point(record);
        m_values.ucsPosition = record.position();
    }
    else if (name == "$UCSXDIR")
        m_values.ucsXAxis = point(record).asVector();
    else if (name == "$UCSYDIR")
        m_values.ucsYAxis = point(record).asVector();
    else if (name == "$EXTMIN")
        m_values.extMin = point(record);
    else if (name == "$EXTMAX")
        m_values.extMax = point(record);
    else if (name == "$HANDSEED" && record.tags.size() > 1)
    {
        m_values.handseed = m_context.handle(record.tags[1]);
        m_values.handseedPosition = record.position();
    }
    else if ((name == "$TILEMODE" || name == "$HANDLING") && record.tags.size() > 1)
    {
        // Any nonzero integer means on. A record without a value never gets here, so the flag
        // keeps what it had.
        const bool on = m_context.integer(record.tags[1]) != 0;
        (name == "$TILEMODE" ? m_values.tilemode : m_values.handling) = on;
    }
}
