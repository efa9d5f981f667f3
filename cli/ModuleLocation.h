#pragma once
#include <string>

// The module the program loads: LumoraUi.so in the build's module folder beside the program's
// folder (build/bin/../module), or in the installed library folder (bin/../lib/lumora). Empty
// when neither exists.
std::wstring installedModulePath();
