#pragma once

// `lumora export DRAWING.dxf [-o OUT.wrl] [--handle H]... [--layer PATTERN]... [--model-name NAME]
// [--scene stair] [--quiet]`: sets the module up as the host does when it loads it, opens the
// drawing as the working drawing, selects the objects, exports them with
// LumoraUtils::convertEntities and undoes the set-up (which saves the settings).
//
// `argc`/`argv` are the arguments after "export". Returns the exit status: 0 exported, 1 the
// export failed (the module's failure message on standard error, with the reason), 2 a usage
// error (unknown option, unknown handle or layer) or a drawing that cannot be read.
int runExportCommand(int argc, const char* const* argv);
