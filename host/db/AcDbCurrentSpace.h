#pragma once
#include <vector>

#include "host/db/AcDbObjectId.h"

class AcDbDatabase;

// The entities of the database's current space that are not erased, in the order the space holds
// them; empty when the space cannot be opened for reading.
std::vector<AcDbObjectId> currentSpaceEntities(AcDbDatabase& database);
