#pragma once

// Loading and unloading application modules by file name (see AcApLoadedModules for the steps).
// With `printit`, a failure is printed on the command line. `asCmd` (as if typed as a command)
// changes nothing here. A module already loaded counts as loaded: true, nothing sent again. A
// refusal printed already while the module that asks starts or is taken back is not printed again.
bool acrxLoadModule(const wchar_t* moduleName, bool printit, bool asCmd = false);
// Unloads a loaded, unlocked module; false otherwise (printed with `printit`).
bool acrxUnloadModule(const wchar_t* moduleName, bool printit = true, bool asCmd = false);
