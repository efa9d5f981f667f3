#pragma once
#include <cstdio>

// `lumora settings [--help | set NAME VALUE]`; `argc`/`argv` after "settings". Without arguments:
// registers the settings service as the module does at start, prints every setting as
// "name = value" in the settings table's order and in the form `settings set` takes, and
// unregisters it, which saves the settings. Returns the process exit status.
int runSettingsCommand(int argc, const char* const* argv, std::FILE* out);
