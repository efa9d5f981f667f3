/*
 * Counts a drawing's current space in one pass: the ids are copied out of the block, then each
 * entity is opened, tessellated through one shared stream and added under its type and class.
 */
#include "cli/InfoEntityTally.h"

#include "facetor/CstStreamAcad.h"
#include "host/db/AcDbBlockTableRecord.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbEntity.h"
#include "host/db/acdbOpen.h"
#include "host/dxf/DxfEntityClassNames.h"
#include "host/rx/AcRxClass.h"

InfoEntityTally InfoEntityTally::of(AcDbDatabase& db)
{
    InfoEntityTally tally;
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db.currentSpaceId(), AcDb::kForRead) != Acad::eOk)
        return tally;
    // The ids are a copy, so the block can be closed before its entities are opened.
    const std::vector<AcDbObjectId> ids = space->entityIds();
    space->close();
    CstStreamAcad stream(&db);
    for (AcDbObjectId id : ids)
    {
        AcDbEntity* entity = nullptr;
        if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        stream.stream(entity, 0);
        const AcRxClass* kind = entity->isA();
        // A kind met for the first time starts with both counts at zero.
        Kind& counts = tally.kinds[{dxfEntityType(*entity), kind ? kind->name() : L"AcDbEntity"}];
        ++counts.entities;
        counts.faces += stream.lastStreamFaceCount();
        entity->close();
    }
    tally.problems = stream.problems();
    tally.problemCount = stream.problemCount();
    tally.omittedProblems = stream.omittedProblems();
    return tally;
}
