#pragma once
#include <string_view>

// Host-internal: comparison of names without regard to case, as symbol names, application names
// and wildcard matches compare. Full Unicode simple case folding, independent of the process's
// locale settings.
wchar_t acdbFoldCase(wchar_t c);
bool acdbNamesEqual(std::wstring_view a, std::wstring_view b);
