#pragma once
#include <string>

#include "cli/ExportArguments.h"
#include "host/db/AcDbObjectId.h"
#include "host/rx/AcArray.h"

class AcDbDatabase;

// The objects `lumora export` hands to the driver, in order:
//   - without --handle: every entity of the current space, in drawing order, as the host's "ALL"
//     selects them (erased ones and those on frozen layers left out);
//   - with --handle: the object of each handle, whatever it is and whatever its layer (each once,
//   in
//     the order given), so that an object that is no entity reaches the driver, which reports it;
//   - --layer keeps only entities on a layer that matches one of the patterns (host wildcards,
//     case ignored); objects that are no entity are not filtered by layer.
// False, with a one-line `error` naming the argument, for a handle that names no object and for a
// pattern that matches no layer of the drawing (neither a layer record nor an entity's layer).
bool selectExportIds(AcDbDatabase& database, const ExportArguments& arguments,
                     AcArray<AcDbObjectId>& ids, std::string& error);
