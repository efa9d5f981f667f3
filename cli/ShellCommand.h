#pragma once

// `lumora shell [--script FILE.scr] [--no-module] [DRAWING.dxf...]`: the host's command line.
// Loads the module (unless --no-module), opens the drawings (a new one when none is given) and
// reads commands: from the script, from standard input when it is no terminal (the host's script
// format), else from the terminal with line editing. Returns 0 when the input ended at the Command
// prompt or QUIT ran, 1 when the input ended inside a command or the module could not be loaded,
// 2 for a usage error or a drawing that cannot be opened.
int runShellCommand(int argc, const char* const* argv);
