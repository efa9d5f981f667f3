#pragma once
#include <cstdio>
#include <string_view>

// A usage error of a lumora command: prints "<command>: <what>" and the line(s) `after` (the
// command's usage text, or a pointer to its --help) to `err`, and returns the exit status 2.
int usageError(std::string_view command, std::string_view what, std::string_view after,
               std::FILE* err = stderr);

// The pointer to a command's help that follows its usage errors: "(see '<command> --help')".
int usageErrorSeeHelp(std::string_view command, std::string_view what);
