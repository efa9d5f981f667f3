/*
 * Collects ids by opening the current space's record for reading, walking it with an iterator that
 * skips erased entities, and closing the record before returning.
 */
#include "host/db/AcDbCurrentSpace.h"

#include <memory>

#include "host/db/AcDbBlockTableRecord.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/acdbOpen.h"

std::vector<AcDbObjectId> currentSpaceEntities(AcDbDatabase& database)
{
    std::vector<AcDbObjectId> ids;
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, database.currentSpaceId(), AcDb::kForRead) != Acad::eOk)
        return ids;
    AcDbBlockTableRecordIterator* iterator = nullptr;
    space->newIterator(iterator);
    // newIterator leaves deletion to the caller; this takes care of it.
    std::unique_ptr<AcDbBlockTableRecordIterator> owner(iterator);
    for (; iterator && !iterator->done(); iterator->step())
    {
        AcDbObjectId id;
        if (iterator->getEntityId(id) == Acad::eOk)
            ids.push_back(id);
    }
    space->close();
    return ids;
}
