/*
 * Builds the list of object ids for one export in three steps: gather candidates, either the
 * current space's entities or the objects of the given handles; check the layer patterns against
 * the layers the drawing knows; then drop the entities whose layer matches no pattern. Handles and
 * patterns are both checked before an id is appended, so a call that fails leaves the caller's
 * array as it was.
 */
#include "cli/ExportSelection.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "host/db/AcDbBlockTableRecord.h"
#include "host/db/AcDbCurrentSpace.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbEntity.h"
#include "host/db/AcDbLayerTable.h"
#include "host/db/AdsCodes.h"
#include "host/db/acdbOpen.h"
#include "host/db/acutWcMatch.h"
#include "host/win/QuotedText.h"
#include "host/win/WideText.h"

namespace
{
// Layer names compare without regard to case, so their patterns do too.
bool matches(const std::wstring& layer, const std::wstring& pattern)
{
    return acutWcMatchEx(layer.c_str(), pattern.c_str(), true) == RTNORM;
}

// One matching pattern is enough. An empty list gives false, which would drop each entity, so
// selectExportIds only asks when patterns were given.
bool matchesAny(const std::wstring& layer, const std::vector<std::wstring>& patterns)
{
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const std::wstring& pattern) { return matches(layer, pattern); });
}

// The layer of an entity; nothing for an object that does not open as an entity.
std::optional<std::wstring> layerOf(AcDbObjectId id)
{
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
        return std::nullopt;
    // The name is copied before the close, since the entity must not be used afterwards.
    std::wstring layer = entity->layer();
    entity->close();
    return layer;
}

// Every layer name the drawing knows: its layer records and the layers its entities name.
std::vector<std::wstring> knownLayers(AcDbDatabase& database,
                                      const std::vector<AcDbObjectId>& entities)
{
    // Names may appear twice, once from a record and once from an entity; the list is only
    // searched for a match, so duplicates do no harm.
    std::vector<std::wstring> names;
    AcDbLayerTable* table = nullptr;
    if (database.getLayerTable(table, AcDb::kForRead) == Acad::eOk)
    {
        for (const AcDbObjectId& id : table->recordIds())
        {
            AcDbSymbolTableRecord* record = nullptr;
            if (acdbOpenObject(record, id, AcDb::kForRead) == Acad::eOk)
            {
                names.push_back(record->name());
                record->close();
            }
        }
        table->close();
    }
    // An entity can name a layer that has no record. Without this loop a pattern for such a layer
    // would be refused although it selects something.
    for (const AcDbObjectId& id : entities)
        if (std::optional<std::wstring> layer = layerOf(id))
            names.push_back(*layer);
    return names;
}

// Stops at the first pattern without a match: with layers "0" and "WALL-1", the patterns "wall*"
// and "DOOR*" fail on "DOOR*", even though the first one matched.
bool checkPatterns(AcDbDatabase& database, const std::vector<std::wstring>& patterns,
                   const std::vector<AcDbObjectId>& entities, std::string& error)
{
    const std::vector<std::wstring> layers = knownLayers(database, entities);
    for (const std::wstring& pattern : patterns)
        if (std::none_of(layers.begin(), layers.end(),
                         [&](const std::wstring& layer) { return matches(layer, pattern); }))
        {
            error = "no layer of the drawing matches " + quotedText(pattern);
            return false;
        }
    return true;
}

bool objectsOfHandles(AcDbDatabase& database, const std::vector<std::wstring>& handles,
                      std::vector<AcDbObjectId>& ids, std::string& error)
{
    // The set only detects repeats while the vector keeps the order given: handles 2A, 1F, 2A
    // yield the objects of 2A and 1F.
    std::set<AcDbObjectId> taken;
    for (const std::wstring& text : handles)
    {
        AcDbObjectId id;
        // The false asks for existing objects only, so an unknown handle is an error and does not
        // get a new id.
        if (database.getAcDbObjectId(id, false, AcDbHandle(text.c_str())) != Acad::eOk ||
            !id.isValid())
        {
            error = "no object of the drawing has the handle " + quotedText(text);
            return false;
        }
        if (taken.insert(id).second)
            ids.push_back(id);
    }
    return true;
}
} // namespace

bool selectExportIds(AcDbDatabase& database, const ExportArguments& arguments,
                     AcArray<AcDbObjectId>& ids, std::string& error)
{
    std::vector<AcDbObjectId> candidates;
    if (arguments.handles.empty())
        candidates = selectableSpaceEntities(database);
    else if (!objectsOfHandles(database, arguments.handles, candidates, error))
        return false;
    // A mistyped pattern is reported here and does not end as an empty selection. A pattern that
    // matches a layer record but no candidate passes, and the result is then true with no ids.
    if (!arguments.layers.empty() && !checkPatterns(database, arguments.layers, candidates, error))
        return false;
    for (const AcDbObjectId& id : candidates)
    {
        if (!arguments.layers.empty())
        {
            const std::optional<std::wstring> layer = layerOf(id);
            if (layer && !matchesAny(*layer, arguments.layers))
                continue;
        }
        ids.append(id);
    }
    return true;
}
