#pragma once
#include <vector>

#include "host/db/AcDbObjectId.h"
#include "host/rx/AcArray.h"

class AcDbEntity;

// The entities of an export, open for read from construction to destruction: one entry per id,
// in order, holding the entity when the id opened (not erased) as one, null otherwise. An object
// that opens but is no entity is closed again at once.
class COpenedEntities
{
  public:
    explicit COpenedEntities(const AcArray<AcDbObjectId>& ids);
    // Closes every entity still held.
    ~COpenedEntities();
    COpenedEntities(const COpenedEntities&) = delete;
    COpenedEntities& operator=(const COpenedEntities&) = delete;

    int length() const { return static_cast<int>(m_entries.size()); }
    // The entity of the id at `index`, or null.
    AcDbEntity* at(int index) const { return m_entries[static_cast<std::size_t>(index)]; }
    // The entities held, without the nulls, in order.
    std::vector<AcDbEntity*> entities() const;
    // Closes every entity held; afterwards every entry is null.
    void closeAll();

  private:
    std::vector<AcDbEntity*> m_entries;
};
