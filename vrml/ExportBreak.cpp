#include "vrml/ExportBreak.h"

#include "host/ed/acedUsrBrk.h"

namespace
{
// Exports run on the command's thread, one at a time.
bool g_breakSeen = false;
} // namespace

void beginExportBreakWatch()
{
    g_breakSeen = false;
}

bool isExportBreakRequested()
{
    if (!g_breakSeen && acedUsrBrk() != 0)
        g_breakSeen = true;
    return g_breakSeen;
}
