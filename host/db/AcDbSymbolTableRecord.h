#pragma once
#include <string>

#include "host/db/AcDbObject.h"

// A named entry of a symbol table. Names compare without regard to case within their table.
class AcDbSymbolTableRecord : public AcDbObject
{
    ACDB_DECLARE_MEMBERS(AcDbSymbolTableRecord)

  public:
    // The name, valid while the record is open and its name unchanged.
    Acad::ErrorStatus getName(const wchar_t*& name) const;
    const std::wstring& name() const { return m_name; }
    // eInvalidSymbolTableName for a null or empty name; eDuplicateRecordName when another record of
    // the table has it. Needs a write open.
    Acad::ErrorStatus setName(const wchar_t* name);

  private:
    std::wstring m_name;
};

// RTNORM when `name` may name a new symbol: one to 255 characters, no control characters and none
// of < > / \ " : ; ? * | , = `, no leading or trailing blank. A vertical bar is accepted when
// `allowVerticalBar` is set (names of externally referenced symbols). RTERROR otherwise.
int acdbSNValid(const wchar_t* name, bool allowVerticalBar = false);
