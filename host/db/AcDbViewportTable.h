/*
 * Gives the general symbol table a typed interface for tiled viewports. Lookup, adding and
 * iteration each forward to a base-class helper with the record type fixed, so callers work with
 * viewport records and iterators without casting.
 */
#pragma once
#include "host/db/AcDbSymbolTable.h"
#include "host/db/AcDbViewportTableRecord.h"

using AcDbViewportTableIterator = AcDbSymbolTableIteratorOf<AcDbViewportTableRecord>;

// The tiled viewports of a drawing; the current one is named "*Active".
class AcDbViewportTable : public AcDbSymbolTable
{
    ACDB_DECLARE_MEMBERS(AcDbViewportTable)

  public:
    using AcDbSymbolTable::getAt;
    using AcDbSymbolTable::newIterator;

    // Opens the record named `name`; eKeyNotFound when there is none.
    Acad::ErrorStatus getAt(const wchar_t* name, AcDbViewportTableRecord*& record,
                            AcDb::OpenMode mode, bool openErasedRecord = false) const
    {
        return getRecordAt(name, record, mode, openErasedRecord);
    }
    // See AcDbSymbolTable::addRecord.
    Acad::ErrorStatus add(AcDbObjectId& id, AcDbViewportTableRecord* record)
    {
        return addRecord(id, record);
    }
    // For callers that have no use for the new record's id: it goes into a local and is dropped.
    Acad::ErrorStatus add(AcDbViewportTableRecord* record)
    {
        AcDbObjectId unused;
        return addRecord(unused, record);
    }
    Acad::ErrorStatus newIterator(AcDbViewportTableIterator*& iterator, bool atBeginning = true,
                                  bool skipErased = true) const
    {
        return newTypedIterator(iterator, atBeginning, skipErased);
    }

  protected:
    // Tests the record's run-time type, so a symbol table record of another kind, such as a view,
    // gives false.
    bool acceptsRecord(const AcDbSymbolTableRecord* record) const override
    {
        return AcDbViewportTableRecord::cast(record) != nullptr;
    }
};
