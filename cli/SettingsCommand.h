#pragma once
#include <cstdio>

// `lumora settings`: registers the settings service as the module does at start, prints every
// setting as "name = value" in declaration order, and unregisters it, which saves the settings.
// Returns the process exit status.
int runSettingsCommand(std::FILE* out);
