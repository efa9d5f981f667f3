/*
 * Stores a record's name and guards its uniqueness by asking the owning table, which is reached
 * through the record's database and owner id. A separate function checks the spelling of a symbol
 * name.
 */
#include "host/db/AcDbSymbolTableRecord.h"

#include <cwchar>
#include <string_view>

#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbSymbolTable.h"
#include "host/db/AdsCodes.h"

namespace
{
constexpr std::size_t kMaxSymbolLength = 255;

// The table holding `record`, when both are in a database.
const AcDbSymbolTable* owningTable(const AcDbSymbolTableRecord& record)
{
    AcDbDatabase* db = record.database();
    return db ? AcDbSymbolTable::cast(db->residentObject(record.ownerId())) : nullptr;
}
} // namespace

Acad::ErrorStatus AcDbSymbolTableRecord::getName(const wchar_t*& name) const
{
    name = m_name.c_str();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::setName(const wchar_t* name)
{
    if (name == nullptr || *name == L'\0')
        return Acad::eInvalidSymbolTableName;
    // A record not yet in a database has no table to ask; AcDbSymbolTable::addRecord makes the
    // duplicate check when it is added.
    if (const AcDbSymbolTable* table = owningTable(*this))
    {
        AcDbObjectId other;
        // Finding the record itself is no conflict, so "abc" can be renamed to "ABC" although the
        // two compare equal.
        if (table->getAt(name, other) == Acad::eOk && other != objectId())
            return Acad::eDuplicateRecordName;
    }
    // Comes after the name checks because it records a change, which a refused name must not leave
    // behind.
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    m_name = name;
    return Acad::eOk;
}

int acdbSNValid(const wchar_t* name, bool allowVerticalBar)
{
    if (name == nullptr)
        return RTERROR;
    const std::wstring_view text(name);
    if (text.empty() || text.size() > kMaxSymbolLength || text.front() == L' ' ||
        text.back() == L' ')
        return RTERROR;
    for (wchar_t c : text)
    {
        if (c < 0x20 || c == 0x7F)
            return RTERROR;
        // Must precede the search below, whose set also contains the bar: "A|B" passes with
        // allowVerticalBar and fails without it.
        if (c == L'|' && allowVerticalBar)
            continue;
        if (std::wstring_view(L"<>/\\\":;?*|,=`").find(c) != std::wstring_view::npos)
            return RTERROR;
    }
    return RTNORM;
}
