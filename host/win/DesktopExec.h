#pragma once
#include <string>
#include <vector>

// Host-internal: the argument vector of a desktop entry's Exec line for `address`, by the
// desktop-entry rules: blanks separate arguments; double quotes make one argument in which \" \`
// \$ and \\ stand for the character; %u %U %f %F become the address, "%%" is "%" and every other
// field code (%i, %c, %k and the deprecated ones) is dropped. Without a field code for it the
// address is appended as the last argument. Empty when the line has no program or a quote is
// left open.
std::vector<std::string> desktopExecArguments(const std::string& exec, const std::string& address);
