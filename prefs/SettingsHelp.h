#pragma once
#include <string>

// The settings table as an HTML table for the help: one row per setting with its name, its
// registry value, what it does, what it takes and its default.
std::string settingsHelpTable();
