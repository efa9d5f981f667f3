#pragma once
#include <vector>

#include "host/db/AcDbBlockTableRecordIterator.h"
#include "host/db/AcDbSymbolTableRecord.h"
#include "host/ge/AcGePoint3d.h"

class AcDbEntity;

// A block: the entities of model space ("*Model_Space"), of a paper space layout
// ("*Paper_Space"...) or of a block definition that block references show, in drawing order.
class AcDbBlockTableRecord : public AcDbSymbolTableRecord
{
    ACDB_DECLARE_MEMBERS(AcDbBlockTableRecord)

  public:
    // Adds `entity` (not in a database) to the record's database and to the end of the record; the
    // entity is new and stays open for write. Needs the record in a database and open for write.
    Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity);
    Acad::ErrorStatus appendAcDbEntity(AcDbEntity* entity);
    // A new iterator over the entities as they are now (the caller deletes it).
    Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& iterator, bool atBeginning = true,
                                  bool skipErased = true) const;
    // Host-internal: the entity ids in order, erased ones included.
    const std::vector<AcDbObjectId>& entityIds() const { return m_entities; }

    // The base point: block coordinates are relative to it when a reference places the block.
    AcGePoint3d origin() const { return m_origin; }
    Acad::ErrorStatus setOrigin(const AcGePoint3d& origin);
    // Model space or a paper space layout.
    bool isLayout() const;
    // An anonymous block: a name starting with "*" that is no layout.
    bool isAnonymous() const;

  private:
    friend class AcDbDatabase;

    AcGePoint3d m_origin;
    std::vector<AcDbObjectId> m_entities;
};
