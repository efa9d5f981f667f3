/*
 * Gives the general symbol table a typed interface for views. Lookup, adding and iteration each
 * forward to a base-class helper with the record type fixed, so callers work with view records and
 * iterators without casting.
 */
#pragma once
#include "host/db/AcDbSymbolTable.h"
#include "host/db/AcDbViewTableRecord.h"

using AcDbViewTableIterator = AcDbSymbolTableIteratorOf<AcDbViewTableRecord>;

// The named views of a drawing.
class AcDbViewTable : public AcDbSymbolTable
{
    ACDB_DECLARE_MEMBERS(AcDbViewTable)

  public:
    using AcDbSymbolTable::getAt;
    using AcDbSymbolTable::newIterator;

    // Opens the record named `name`; eKeyNotFound when there is none.
    Acad::ErrorStatus getAt(const wchar_t* name, AcDbViewTableRecord*& record, AcDb::OpenMode mode,
                            bool openErasedRecord = false) const
    {
        return getRecordAt(name, record, mode, openErasedRecord);
    }
    // See AcDbSymbolTable::addRecord.
    Acad::ErrorStatus add(AcDbObjectId& id, AcDbViewTableRecord* record)
    {
        return addRecord(id, record);
    }
    // For callers that have no use for the new record's id: it goes into a local and is dropped.
    Acad::ErrorStatus add(AcDbViewTableRecord* record)
    {
        AcDbObjectId unused;
        return addRecord(unused, record);
    }
    Acad::ErrorStatus newIterator(AcDbViewTableIterator*& iterator, bool atBeginning = true,
                                  bool skipErased = true) const
    {
        return newTypedIterator(iterator, atBeginning, skipErased);
    }

  protected:
    // Tests the record's run-time type: a symbol table record of another kind fails the cast and
    // gives false.
    bool acceptsRecord(const AcDbSymbolTableRecord* record) const override
    {
        return AcDbViewTableRecord::cast(record) != nullptr;
    }
};
