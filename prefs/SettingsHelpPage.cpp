// Writes the help page with the settings table in place of its marker line:
//   lumora_settings_help TEMPLATE.html OUTPUT.html
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "prefs/SettingsHelp.h"

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: lumora_settings_help TEMPLATE.html OUTPUT.html\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in)
    {
        std::cerr << "lumora_settings_help: cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::string marker = "<!-- settings table -->";
    std::ostringstream page;
    std::string line;
    bool replaced = false;
    while (std::getline(in, line))
    {
        if (line == marker)
        {
            page << settingsHelpTable();
            replaced = true;
        }
        else
            page << line << "\n";
    }
    if (!replaced)
    {
        std::cerr << "lumora_settings_help: no line '" << marker << "' in " << argv[1] << "\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << page.str();
    out.close();
    if (!out)
    {
        std::cerr << "lumora_settings_help: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
