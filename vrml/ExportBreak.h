#pragma once

// The user's request to break off the export that is running (Ctrl-C: the host's acedUsrBrk()).
// The host hands a request to the first caller that asks; an export asks in several places (the
// driver before each entity, the writer before each block of output), so once one of them has
// seen it, every later question of the same export is answered yes.
//
// An export that sees the request stops as a failed export: nothing more is converted or
// written, its work file is removed and the former file stays as it was.

// Starts the watch for one export: a request seen by an earlier export is forgotten.
void beginExportBreakWatch();

// True once the user asked to break off the export since beginExportBreakWatch(). Cheap enough to
// ask per entity and per block of output.
bool isExportBreakRequested();
