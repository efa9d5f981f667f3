#pragma once
// For tests that fill a drawing in code: a block record and an entity added the way a command
// adds them (opened for write, closed at once).
#include <gtest/gtest.h>

#include "host/db/AcDbBlockTable.h"
#include "host/db/AcDbBlockTableRecord.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbEntity.h"
#include "host/db/acdbOpen.h"
#include "host/ge/AcGePoint3d.h"

// Adds a block record named `name` with its base point at `origin` to the block table of `db`.
// Its id; a null id, with a test failure, when the table or the record is refused.
inline AcDbObjectId addBlockRecord(AcDbDatabase& db, const wchar_t* name,
                                   const AcGePoint3d& origin = AcGePoint3d::kOrigin)
{
    AcDbBlockTable* blocks = nullptr;
    const Acad::ErrorStatus opened = db.getBlockTable(blocks, AcDb::kForWrite);
    EXPECT_EQ(opened, Acad::eOk) << "block table for write";
    if (opened != Acad::eOk)
        return {};
    auto* block = new AcDbBlockTableRecord;
    block->setName(name);
    block->setOrigin(origin);
    AcDbObjectId id;
    EXPECT_EQ(blocks->add(id, block), Acad::eOk);
    block->close();
    blocks->close();
    return id;
}

// Appends `entity` (new, not yet in a database) to the block record `blockId` and closes both.
// The entity's id; a null id, with a test failure, when the block or the entity is refused.
inline AcDbObjectId appendToBlock(AcDbObjectId blockId, AcDbEntity* entity)
{
    AcDbBlockTableRecord* block = nullptr;
    const Acad::ErrorStatus opened = acdbOpenObject(block, blockId, AcDb::kForWrite);
    EXPECT_EQ(opened, Acad::eOk) << "block record for write";
    if (opened != Acad::eOk)
        return {};
    AcDbObjectId id;
    EXPECT_EQ(block->appendAcDbEntity(id, entity), Acad::eOk);
    entity->close();
    block->close();
    return id;
}
