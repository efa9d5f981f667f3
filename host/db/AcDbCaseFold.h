#pragma once
#include <string_view>

// Host-internal: comparison of names without regard to case, as symbol names, application names
// and wildcard matches compare: the host's one case folding (host/win/CaseFold.h).
wchar_t acdbFoldCase(wchar_t c);
bool acdbNamesEqual(std::wstring_view a, std::wstring_view b);
