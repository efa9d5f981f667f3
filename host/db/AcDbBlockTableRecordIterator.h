#pragma once
#include <cstddef>
#include <vector>

#include "host/db/AcDbObjectId.h"
#include "host/db/acdbOpen.h"

class AcDbEntity;

// Walks the entities a block table record had when the iterator was made, skipping erased ones
// when asked.
class AcDbBlockTableRecordIterator
{
  public:
    AcDbBlockTableRecordIterator(std::vector<AcDbObjectId> ids, bool atBeginning, bool skipErased);

    void start(bool atBeginning = true, bool skipErased = true);
    bool done() const;
    void step(bool forward = true, bool skipErased = true);
    Acad::ErrorStatus getEntityId(AcDbObjectId& id) const;
    Acad::ErrorStatus getEntity(AcDbEntity*& entity, AcDb::OpenMode mode,
                                bool openErased = false) const;

  private:
    void skipErasedFrom(bool forward);

    std::vector<AcDbObjectId> m_ids;
    std::size_t m_index = 0;
};
