#include "host/win/DesktopExec.h"

#include <cstring>

namespace
{
// Inside double quotes a backslash stands only before the characters that would otherwise end or
// change the quoted text; before anything else it is itself.
bool isQuotedEscape(char c)
{
    return std::strchr("\"`$\\", c) != nullptr && c != '\0';
}
} // namespace

std::vector<std::string> desktopExecArguments(const std::string& exec, const std::string& address)
{
    std::vector<std::string> arguments;
    std::string word;
    bool inWord = false, quoted = false, placed = false;
    for (std::size_t i = 0; i < exec.size(); ++i)
    {
        const char c = exec[i];
        if (quoted)
        {
            if (c == '"')
                quoted = false;
            else if (c == '\\' && i + 1 < exec.size() && isQuotedEscape(exec[i + 1]))
                word += exec[++i];
            else
                word += c;
            continue;
        }
        if (c == ' ' || c == '\t')
        {
            if (inWord)
                arguments.push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '"')
            quoted = true;
        else if (c == '%' && i + 1 < exec.size())
        {
            const char code = exec[++i];
            if (code == '%')
                word += '%';
            else if (std::strchr("uUfF", code) != nullptr && code != '\0')
            {
                word += address;
                placed = true;
            }
        }
        else
            word += c;
    }
    if (quoted)
        return {};
    if (inWord)
        arguments.push_back(word);
    // A field code that stood alone leaves no empty argument behind.
    std::erase_if(arguments, [](const std::string& argument) { return argument.empty(); });
    if (!arguments.empty() && !placed)
        arguments.push_back(address);
    return arguments;
}
