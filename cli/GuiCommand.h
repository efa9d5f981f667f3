#pragma once

// `lumora gui`: loads the desktop window's library (found beside the program's libraries) and
// runs it with the program's arguments less the command name and the module to load (the one the
// shell loads). 1 with a message when the library
// cannot be loaded.
int runGuiCommand(int argc, char** argv);
