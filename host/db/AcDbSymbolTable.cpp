/*
 * Keeps a table's records as a list of ids and finds them by a linear search over the names of the
 * resident objects. Adding a record runs through that same search to keep live names unique, then
 * puts the record in the database before listing its id here.
 */
#include "host/db/AcDbSymbolTable.h"

#include <algorithm>

#include "host/db/AcDbCaseFold.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbStub.h"

Acad::ErrorStatus AcDbSymbolTable::getAt(const wchar_t* name, AcDbObjectId& id,
                                         bool getErasedRecord) const
{
    id.setNull();
    if (name == nullptr)
        return Acad::eInvalidInput;
    for (AcDbObjectId candidate : m_records)
    {
        // Reads the object through its stub without opening it, so a lookup neither needs nor
        // changes the record's open state.
        const auto* record =
            AcDbSymbolTableRecord::cast(candidate.stub() ? candidate.stub()->object : nullptr);
        if (record == nullptr || (record->isErased() && !getErasedRecord))
            continue;
        if (acdbNamesEqual(record->name(), name))
        {
            id = candidate;
            return Acad::eOk;
        }
    }
    return Acad::eKeyNotFound;
}

bool AcDbSymbolTable::has(const wchar_t* name) const
{
    AcDbObjectId unused;
    return getAt(name, unused) == Acad::eOk;
}

bool AcDbSymbolTable::has(AcDbObjectId id) const
{
    return !id.isNull() && !id.isErased() &&
           std::find(m_records.begin(), m_records.end(), id) != m_records.end();
}

Acad::ErrorStatus AcDbSymbolTable::newIterator(AcDbSymbolTableIterator*& iterator, bool atBeginning,
                                               bool skipErased) const
{
    return newTypedIterator(iterator, atBeginning, skipErased);
}

Acad::ErrorStatus AcDbSymbolTable::addRecord(AcDbObjectId& id, AcDbSymbolTableRecord* record)
{
    id.setNull();
    if (record == nullptr)
        return Acad::eNullObjectPointer;
    AcDbDatabase* db = database();
    if (db == nullptr)
        return Acad::eNotInDatabase;
    // Only tests the state; assertWriteEnabled would already record a change, though the checks
    // below may still refuse the record.
    if (!isWriteEnabled())
        return Acad::eNotOpenForWrite;
    if (record->database() != nullptr)
        return Acad::eAlreadyInDb;
    if (!acceptsRecord(record))
        return Acad::eNotThatKindOfClass;
    if (record->name().empty())
        return Acad::eInvalidSymbolTableName;
    // Erased records are not counted, so the name of an erased record can be used again.
    if (has(record->name().c_str()))
        return Acad::eDuplicateRecordName;
    if (Acad::ErrorStatus status = db->addAcDbObject(id, record); status != Acad::eOk)
        return status;
    // The record has an id only from here on, and the list takes that id.
    record->setOwnerId(objectId());
    m_records.push_back(id);
    assertWriteEnabled();
    return Acad::eOk;
}
