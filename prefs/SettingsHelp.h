#pragma once
#include <string>
#include <string_view>

// The settings table as an HTML table for the help: one row per setting with its name, its
// registry value, what it does, what it takes and its default.
std::string settingsHelpTable();

// The settings of one page of the options dialog (`optionsTab` 0 Geometry, 1 Format, 2 Advanced)
// as an HTML table: its label on the page and its name, what it does, what it takes and its
// default as the page shows it ("on", "1 spaces"). Empty for a page without settings.
std::string optionsPageHelpTable(int optionsTab);

// The help page's template with every marker line replaced by its generated table:
// "<!-- settings table -->" by settingsHelpTable(), "<!-- options page N -->" by
// optionsPageHelpTable(N). False, with `error`, when a marker is missing (every options page of
// the table needs one) or names a page without settings.
bool settingsHelpPage(std::string_view page, std::string& html, std::string& error);
