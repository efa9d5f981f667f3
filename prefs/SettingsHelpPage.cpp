// Writes the help page with the settings tables in place of its marker lines:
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
        // 2 tells a wrong call from the 1 returned when reading, filling or writing fails.
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in)
    {
        std::cerr << "lumora_settings_help: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::ostringstream page;
    page << in.rdbuf();
    std::string html;
    std::string error;
    if (!settingsHelpPage(page.str(), html, error))
    {
        std::cerr << "lumora_settings_help: " << argv[1] << ": " << error << "\n";
        return 1;
    }
    // Opened once the page is complete, so a template with a missing marker leaves an existing
    // output file untouched.
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << html;
    // Closing flushes the buffer, so a failure of the last write shows in the stream state tested
    // next.
    out.close();
    if (!out)
    {
        std::cerr << "lumora_settings_help: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
