#include "prefs/SettingsHelp.h"

#include "host/win/WideText.h"
#include "prefs/SettingsTable.h"

namespace
{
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

std::string cell(const std::string& text)
{
    return "<td>" + text + "</td>";
}

std::string code(const std::string& text)
{
    return "<code>" + escaped(text) + "</code>";
}
} // namespace

std::string settingsHelpTable()
{
    std::string html = "<table>\n<tr><th>Setting</th><th>Stored as</th><th>What it does</th>"
                       "<th>Takes</th><th>Default</th></tr>\n";
    for (const SettingInfo& info : settingsTable())
    {
        const std::string stored = info.registryName ? code(wideToUtf8(info.registryName))
                                                     : std::string("this session only");
        const std::string takes =
            info.notSettable ? escaped(std::string("not set by name: it ") + info.notSettable)
                             : escaped(settingTakes(info));
        const std::string byDefault = *info.defaultValue ? code(info.defaultValue) : "empty";
        html += "<tr>" + cell(code(info.name)) + cell(stored) + cell(escaped(info.help)) +
                cell(takes) + cell(byDefault) + "</tr>\n";
    }
    return html + "</table>\n";
}
