/*
 * Collects the ids of the current space's entities and, for selection, drops those on frozen
 * layers. The plain list comes from walking the space's iterator; the selectable list starts from
 * it and tests each entity's layer against a set of folded names built once per call. Objects are
 * opened for read and closed again before returning, so callers receive ids and must open the
 * entities themselves.
 */
#include "host/db/AcDbCurrentSpace.h"

#include <memory>
#include <set>
#include <string>

#include "host/db/AcDbBlockTableRecord.h"
#include "host/db/AcDbCaseFold.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbEntity.h"
#include "host/db/AcDbLayerTable.h"
#include "host/db/acdbOpen.h"

namespace
{
// Layer names compare without regard to case: the set holds folded names.
std::wstring folded(std::wstring_view name)
{
    std::wstring out(name);
    for (wchar_t& c : out)
        c = acdbFoldCase(c);
    return out;
}

std::set<std::wstring> frozenLayers(AcDbDatabase& database)
{
    std::set<std::wstring> names;
    AcDbLayerTable* table = nullptr;
    // An unreadable layer table leaves the set empty, so selectableSpaceEntities then filters
    // nothing.
    if (database.getLayerTable(table, AcDb::kForRead) != Acad::eOk)
        return names;
    for (const AcDbObjectId& id : table->recordIds())
    {
        AcDbLayerTableRecord* layer = nullptr;
        if (acdbOpenObject(layer, id, AcDb::kForRead) != Acad::eOk)
            continue;
        if (layer->isFrozen())
            names.insert(folded(layer->name()));
        layer->close();
    }
    table->close();
    return names;
}

bool onFrozenLayer(AcDbObjectId id, const std::set<std::wstring>& frozen)
{
    AcDbEntity* entity = nullptr;
    // An entity that cannot be opened for reading is kept in the list.
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
        return false;
    // Worked out before close(), after which the entity pointer must not be used.
    const bool found = frozen.count(folded(entity->layer())) != 0;
    entity->close();
    return found;
}
} // namespace

std::vector<AcDbObjectId> currentSpaceEntities(AcDbDatabase& database)
{
    std::vector<AcDbObjectId> ids;
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, database.currentSpaceId(), AcDb::kForRead) != Acad::eOk)
        return ids;
    AcDbBlockTableRecordIterator* iterator = nullptr;
    space->newIterator(iterator);
    // The caller of newIterator owns the iterator, so it is deleted on leaving the function.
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

std::vector<AcDbObjectId> selectableSpaceEntities(AcDbDatabase& database)
{
    std::vector<AcDbObjectId> ids = currentSpaceEntities(database);
    const std::set<std::wstring> frozen = frozenLayers(database);
    // Most drawings freeze nothing: their entities need not be opened here.
    if (!frozen.empty())
        std::erase_if(ids, [&](AcDbObjectId id) { return onFrozenLayer(id, frozen); });
    return ids;
}
