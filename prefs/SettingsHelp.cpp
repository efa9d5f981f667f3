/*
 * Turns the rows of settingsTable() into HTML tables and sets them into a template of the help
 * page. settingsHelpPage goes through the template line by line, copies ordinary lines and puts a
 * table where a marker line stands: settingsHelpTable for the full list, optionsPageHelpTable for
 * one page of the dialog. Both builders escape a row's texts and wrap them with the same small
 * helpers. The result is handed over once each expected marker has been met.
 */
#include "prefs/SettingsHelp.h"

#include <set>
#include <sstream>
#include <vector>

#include "host/win/WideText.h"
#include "prefs/SettingsTable.h"

namespace
{
// Reads each input character once, so the ampersand of an entity it has just added is not escaped
// again. Quotes stay as they are, which suits element text but not attribute values.
std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// Takes finished HTML, because some cells hold markup from code(); plain text has to go through
// escaped() first.
std::string cell(const std::string& text)
{
    return "<td>" + text + "</td>";
}

std::string code(const std::string& text)
{
    return "<code>" + escaped(text) + "</code>";
}
// The entries of a list or of bits: "0 none, 1 gzip" gives {0, "none"}, {1, "gzip"}.
struct ChoiceEntry
{
    long value;
    std::string text;
};

// Cuts at a comma followed by a blank, so an entry's text must not contain that pair. An empty
// list gives no entries, and std::stol throws when the part before the first blank is not a
// number.
std::vector<ChoiceEntry> choiceEntries(const char* choices)
{
    std::vector<ChoiceEntry> entries;
    std::string_view rest = choices;
    while (!rest.empty())
    {
        const std::size_t comma = rest.find(", ");
        const std::string_view entry = rest.substr(0, comma);
        // The first blank ends the number and later ones belong to the text: "2 gzip at best
        // compression" gives 2 and "gzip at best compression".
        const std::size_t blank = entry.find(' ');
        if (blank != std::string_view::npos)
            entries.push_back({std::stol(std::string(entry.substr(0, blank))),
                               std::string(entry.substr(blank + 1))});
        // After the last entry the rest must become empty: npos + 2 wraps to 1, and the loop would
        // go on with the text less its first character.
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 2);
    }
    return entries;
}

// The default as the options page shows it: a check box on or off, the list entry chosen, the
// parts of a sum of bits.
std::string pageDefault(const SettingInfo& info)
{
    const std::string value = info.defaultValue;
    if (info.kind == SettingKind::kSwitch)
        return value == "true" ? "on" : "off";
    if (value.empty())
        return "empty";
    // A default that matches no entry falls through to the bare value at the end.
    if (info.kind == SettingKind::kChoice)
        for (const ChoiceEntry& entry : choiceEntries(info.choices))
            if (std::to_string(entry.value) == value)
                return code(value) + " " + escaped(entry.text);
    if (info.kind == SettingKind::kFlags)
    {
        // For entityNameFlags, 7 has bits 1, 2 and 4 set but not 8, so the brackets hold "class,
        // handle, layer".
        const long bits = std::stol(value);
        std::string parts;
        for (const ChoiceEntry& entry : choiceEntries(info.choices))
            if ((bits & entry.value) != 0)
                parts += (parts.empty() ? "" : ", ") + escaped(entry.text);
        return code(value) + " (" + parts + ")";
    }
    return code(value);
}

std::string pageTakes(const SettingInfo& info)
{
    return info.kind == SettingKind::kSwitch ? "on or off" : escaped(settingTakes(info));
}

// The pages that set at least one setting.
std::set<int> optionsPages()
{
    // A negative optionsTab marks a setting that no page shows. The set is sorted, so
    // settingsHelpPage reports the lowest missing page.
    std::set<int> pages;
    for (const SettingInfo& info : settingsTable())
        if (info.optionsTab >= 0)
            pages.insert(info.optionsTab);
    return pages;
}

// The page of a marker line "<!-- options page N -->"; -1 for any other line.
int optionsPageMarker(std::string_view line)
{
    constexpr std::string_view before = "<!-- options page ";
    constexpr std::string_view after = " -->";
    // The exact length leaves room for one digit, so pages run from 0 to 9, and a trailing blank
    // or carriage return makes the line ordinary text.
    if (line.size() != before.size() + 1 + after.size() || !line.starts_with(before) ||
        !line.ends_with(after))
        return -1;
    const char digit = line[before.size()];
    return digit >= '0' && digit <= '9' ? digit - '0' : -1;
}
} // namespace

std::string optionsPageHelpTable(int optionsTab)
{
    std::string rows;
    for (const SettingInfo& info : settingsTable())
        if (info.optionsTab == optionsTab)
            rows += "<tr>" + cell(escaped(info.dialogLabel) + "<br>" + code(info.name)) +
                    cell(escaped(info.help)) + cell(pageTakes(info)) + cell(pageDefault(info)) +
                    "</tr>\n";
    if (rows.empty())
        return rows;
    return "<table>\n<tr><th>Option</th><th>What it "
           "does</th><th>Takes</th><th>Default</th></tr>\n" +
           rows + "</table>\n";
}

bool settingsHelpPage(std::string_view page, std::string& html, std::string& error)
{
    const std::string tableMarker = "<!-- settings table -->";
    bool tableWritten = false;
    std::set<int> pagesWritten;
    std::istringstream lines{std::string(page)};
    std::ostringstream out;
    std::string line;
    while (std::getline(lines, line))
    {
        if (line == tableMarker)
        {
            out << settingsHelpTable();
            tableWritten = true;
        }
        else if (const int tab = optionsPageMarker(line); tab >= 0)
        {
            const std::string table = optionsPageHelpTable(tab);
            if (table.empty())
            {
                error = "'" + line + "' names a page without settings";
                return false;
            }
            out << table;
            pagesWritten.insert(tab);
        }
        else
            out << line << "\n";
    }
    if (!tableWritten)
    {
        error = "no line '" + tableMarker + "'";
        return false;
    }
    for (int tab : optionsPages())
        if (pagesWritten.count(tab) == 0)
        {
            error = "no line '<!-- options page " + std::to_string(tab) + " -->'";
            return false;
        }
    // Assigned on success only; after a false return html still holds what the caller had in it.
    html = out.str();
    return true;
}

std::string settingsHelpTable()
{
    std::string html = "<table>\n<tr><th>Setting</th><th>Stored as</th><th>What it does</th>"
                       "<th>Takes</th><th>Default</th></tr>\n";
    for (const SettingInfo& info : settingsTable())
    {
        const std::string stored = info.registryName ? code(wideToUtf8(info.registryName))
                                                     : std::string("this session only");
        // notSettable is a phrase that completes this sentence, such as "lasts one session only",
        // and null for a setting that can be set by name.
        const std::string takes =
            info.notSettable ? escaped(std::string("not set by name: it ") + info.notSettable)
                             : escaped(settingTakes(info));
        const std::string byDefault = *info.defaultValue ? code(info.defaultValue) : "empty";
        html += "<tr>" + cell(code(info.name)) + cell(stored) + cell(escaped(info.help)) +
                cell(takes) + cell(byDefault) + "</tr>\n";
    }
    return html + "</table>\n";
}
