/*
 * Gives the general symbol table an interface typed for layers. Lookup, adding and iteration
 * forward to helpers of AcDbSymbolTable, and acceptsRecord states which records belong here. The
 * using-declarations matter: without them the getAt and newIterator declared here would hide the
 * base class's overloads of the same names.
 */
#pragma once
#include "host/db/AcDbLayerTableRecord.h"
#include "host/db/AcDbSymbolTable.h"

using AcDbLayerTableIterator = AcDbSymbolTableIteratorOf<AcDbLayerTableRecord>;

// The layers of a drawing.
class AcDbLayerTable : public AcDbSymbolTable
{
    ACDB_DECLARE_MEMBERS(AcDbLayerTable)

  public:
    using AcDbSymbolTable::getAt;
    using AcDbSymbolTable::newIterator;

    // Opens the record named `name`; eKeyNotFound when there is none.
    Acad::ErrorStatus getAt(const wchar_t* name, AcDbLayerTableRecord*& record, AcDb::OpenMode mode,
                            bool openErasedRecord = false) const
    {
        return getRecordAt(name, record, mode, openErasedRecord);
    }
    // See AcDbSymbolTable::addRecord.
    Acad::ErrorStatus add(AcDbObjectId& id, AcDbLayerTableRecord* record)
    {
        return addRecord(id, record);
    }
    Acad::ErrorStatus add(AcDbLayerTableRecord* record)
    {
        // For callers that do not need the new record's id; the status is still passed on.
        AcDbObjectId unused;
        return addRecord(unused, record);
    }
    Acad::ErrorStatus newIterator(AcDbLayerTableIterator*& iterator, bool atBeginning = true,
                                  bool skipErased = true) const
    {
        return newTypedIterator(iterator, atBeginning, skipErased);
    }

  protected:
    bool acceptsRecord(const AcDbSymbolTableRecord* record) const override
    {
        // The cast gives null for a record of another kind, such as one made for a different
        // symbol table.
        return AcDbLayerTableRecord::cast(record) != nullptr;
    }
};
