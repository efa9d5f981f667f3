#pragma once

// Host-internal: the one case folding of the host, by which names compare without regard to
// case (registry keys and values, symbol and application names, commands, wildcard matches):
// full Unicode simple upper-casing, independent of the process's locale settings. Without a
// UTF-8 locale on the system only ASCII folds.
wchar_t hostFoldCase(wchar_t c);
