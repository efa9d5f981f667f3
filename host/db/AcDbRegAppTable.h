/*
 * Gives the general symbol table typed access to AcDbRegAppTableRecord. Lookups, additions and
 * iterators go straight to the AcDbSymbolTable helpers, which do the searching, checking and
 * storing; additions come back here through acceptsRecord, the one rule this class supplies
 * itself.
 */
#pragma once
#include "host/db/AcDbRegAppTableRecord.h"
#include "host/db/AcDbSymbolTable.h"

using AcDbRegAppTableIterator = AcDbSymbolTableIteratorOf<AcDbRegAppTableRecord>;

// The applications registered to store extended data in a drawing.
class AcDbRegAppTable : public AcDbSymbolTable
{
    ACDB_DECLARE_MEMBERS(AcDbRegAppTable)

  public:
    using AcDbSymbolTable::getAt;
    using AcDbSymbolTable::newIterator;

    // Opens the record named `name`; eKeyNotFound when there is none.
    Acad::ErrorStatus getAt(const wchar_t* name, AcDbRegAppTableRecord*& record,
                            AcDb::OpenMode mode, bool openErasedRecord = false) const
    {
        return getRecordAt(name, record, mode, openErasedRecord);
    }
    // See AcDbSymbolTable::addRecord.
    Acad::ErrorStatus add(AcDbObjectId& id, AcDbRegAppTableRecord* record)
    {
        return addRecord(id, record);
    }
    Acad::ErrorStatus add(AcDbRegAppTableRecord* record)
    {
        AcDbObjectId unused;
        return addRecord(unused, record);
    }
    Acad::ErrorStatus newIterator(AcDbRegAppTableIterator*& iterator, bool atBeginning = true,
                                  bool skipErased = true) const
    {
        return newTypedIterator(iterator, atBeginning, skipErased);
    }

  protected:
    // Called by addRecord before the record enters the database, so a record of another class is
    // refused with eNotThatKindOfClass and the table stays as it was.
    bool acceptsRecord(const AcDbSymbolTableRecord* record) const override
    {
        return AcDbRegAppTableRecord::cast(record) != nullptr;
    }
};
