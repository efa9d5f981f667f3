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

// What the setting takes, without the name the row begins with.
std::string takesText(const SettingInfo& info)
{
    const std::string takes = settingTakes(info);
    const std::string lead = std::string(info.name) + " takes ";
    return takes.rfind(lead, 0) == 0 ? takes.substr(lead.size()) : takes;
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
        const std::string takes = info.notSettable
                                      ? escaped(std::string("not set by name: ") + info.notSettable)
                                      : escaped(takesText(info));
        const std::string byDefault = *info.defaultValue ? code(info.defaultValue) : "empty";
        html += "<tr>" + cell(code(info.name)) + cell(stored) + cell(escaped(info.help)) +
                cell(takes) + cell(byDefault) + "</tr>\n";
    }
    return html + "</table>\n";
}
