#pragma once
#include <vector>

#include "host/db/AcDbObject.h"
#include "host/db/AcDbSymbolTableIterator.h"
#include "host/db/AcDbSymbolTableRecord.h"
#include "host/db/acdbOpen.h"

// A table of named records, in the order they were added. The derived tables accept only their
// own record class.
class AcDbSymbolTable : public AcDbObject
{
    ACDB_DECLARE_MEMBERS(AcDbSymbolTable)

  public:
    // The record named `name` (without regard to case); eKeyNotFound when there is none. Erased
    // records are found only with getErasedRecord.
    Acad::ErrorStatus getAt(const wchar_t* name, AcDbObjectId& id,
                            bool getErasedRecord = false) const;
    bool has(const wchar_t* name) const;
    bool has(AcDbObjectId id) const;
    // A new iterator over the records as they are now (the caller deletes it).
    Acad::ErrorStatus newIterator(AcDbSymbolTableIterator*& iterator, bool atBeginning = true,
                                  bool skipErased = true) const;
    // Host-internal: the record ids in order, erased ones included.
    const std::vector<AcDbObjectId>& recordIds() const { return m_records; }

  protected:
    // Adds `record` (not in a database, named, of the table's record class) to the table's
    // database and to the table; the record stays open for write. Needs the table in a database and
    // open for write.
    Acad::ErrorStatus addRecord(AcDbObjectId& id, AcDbSymbolTableRecord* record);
    virtual bool acceptsRecord(const AcDbSymbolTableRecord* record) const = 0;

    template <typename Record>
    Acad::ErrorStatus getRecordAt(const wchar_t* name, Record*& record, AcDb::OpenMode mode,
                                  bool openErased) const
    {
        record = nullptr;
        AcDbObjectId id;
        Acad::ErrorStatus status = getAt(name, id, openErased);
        return status == Acad::eOk ? acdbOpenObject(record, id, mode, openErased) : status;
    }

    template <typename Iterator>
    Acad::ErrorStatus newTypedIterator(Iterator*& iterator, bool atBeginning, bool skipErased) const
    {
        iterator = new Iterator(m_records, atBeginning, skipErased);
        return Acad::eOk;
    }

  private:
    friend class AcDbDatabase;
    friend class AcDbSymbolTableRecord;

    std::vector<AcDbObjectId> m_records;
};
