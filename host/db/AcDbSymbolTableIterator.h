#pragma once
#include <cstddef>
#include <vector>

#include "host/db/AcDbObjectId.h"
#include "host/db/acdbOpen.h"

class AcDbSymbolTableRecord;

// Walks the records a table had when the iterator was made, forwards or backwards, skipping erased
// records when asked.
class AcDbSymbolTableIterator
{
  public:
    AcDbSymbolTableIterator(std::vector<AcDbObjectId> ids, bool atBeginning, bool skipErased);
    virtual ~AcDbSymbolTableIterator() = default;

    void start(bool atBeginning = true, bool skipErased = true);
    bool done() const;
    void step(bool forward = true, bool skipErased = true);
    Acad::ErrorStatus getRecordId(AcDbObjectId& id) const;
    Acad::ErrorStatus getRecord(AcDbSymbolTableRecord*& record, AcDb::OpenMode mode,
                                bool openErasedRecord = false) const;

  protected:
    AcDbObjectId current() const { return done() ? AcDbObjectId() : m_ids[m_index]; }

  private:
    void skipErasedFrom(bool forward);

    std::vector<AcDbObjectId> m_ids;
    // One past the end (or, backwards, the size) marks done.
    std::size_t m_index = 0;
};

// The iterator of a table whose records are of class `Record`.
template <typename Record> class AcDbSymbolTableIteratorOf : public AcDbSymbolTableIterator
{
  public:
    using AcDbSymbolTableIterator::AcDbSymbolTableIterator;
    using AcDbSymbolTableIterator::getRecord;

    Acad::ErrorStatus getRecord(Record*& record, AcDb::OpenMode mode,
                                bool openErasedRecord = false) const
    {
        record = nullptr;
        if (done())
            return Acad::eInvalidOpenState;
        return acdbOpenObject(record, current(), mode, openErasedRecord);
    }
};
