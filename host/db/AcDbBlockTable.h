/*
 * Narrows the general symbol table to block records: lookup, adding and iteration take
 * AcDbBlockTableRecord pointers and pass straight on to the base class. The using declarations are
 * needed because the getAt and newIterator declared here would otherwise hide the base class
 * overloads of the same names.
 */
#pragma once
#include "host/db/AcDbBlockTableRecord.h"
#include "host/db/AcDbSymbolTable.h"

using AcDbBlockTableIterator = AcDbSymbolTableIteratorOf<AcDbBlockTableRecord>;

// The blocks of a drawing: model space, paper space layouts and block definitions.
class AcDbBlockTable : public AcDbSymbolTable
{
    ACDB_DECLARE_MEMBERS(AcDbBlockTable)

  public:
    using AcDbSymbolTable::getAt;
    using AcDbSymbolTable::newIterator;

    // Opens the record named `name`; eKeyNotFound when there is none.
    Acad::ErrorStatus getAt(const wchar_t* name, AcDbBlockTableRecord*& record, AcDb::OpenMode mode,
                            bool openErasedRecord = false) const
    {
        return getRecordAt(name, record, mode, openErasedRecord);
    }
    // See AcDbSymbolTable::addRecord.
    Acad::ErrorStatus add(AcDbObjectId& id, AcDbBlockTableRecord* record)
    {
        return addRecord(id, record);
    }
    Acad::ErrorStatus add(AcDbBlockTableRecord* record)
    {
        AcDbObjectId unused;
        return addRecord(unused, record);
    }
    Acad::ErrorStatus newIterator(AcDbBlockTableIterator*& iterator, bool atBeginning = true,
                                  bool skipErased = true) const
    {
        return newTypedIterator(iterator, atBeginning, skipErased);
    }

  protected:
    // AcDbDatabase::linkLoaded asks this before listing a loaded record, so a layer record that
    // names this table as its owner is not entered.
    bool acceptsRecord(const AcDbSymbolTableRecord* record) const override
    {
        return AcDbBlockTableRecord::cast(record) != nullptr;
    }
};
