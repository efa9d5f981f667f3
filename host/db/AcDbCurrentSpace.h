#pragma once
#include <vector>

#include "host/db/AcDbObjectId.h"

class AcDbDatabase;

// The entities of the database's current space that are not erased, in the order the space holds
// them; empty when the space cannot be opened for reading.
std::vector<AcDbObjectId> currentSpaceEntities(AcDbDatabase& database);

// The entities of the current space that the host's selection offers (all of them, a window, the
// last one, those of a layer pattern): as currentSpaceEntities, without those on a frozen layer.
// Entities on a layer that is off are offered, as the host offers them.
std::vector<AcDbObjectId> selectableSpaceEntities(AcDbDatabase& database);
