#pragma once
#include <ctime>
#include <string>

// The one clock of the writer: the moment a file's header shows. When the environment variable
// SOURCE_DATE_EPOCH holds a whole number of seconds since 1970-01-01 UTC (digits only, as for
// reproducible builds), that moment is used; otherwise, and for any other text, now.
std::time_t sceneTime();

// The header's date text "DD/MM/YYYY hh:mm:ss" of `moment` in the local time zone (TZ=UTC gives
// UTC). A moment the system cannot convert gives "00/00/0000 00:00:00".
std::wstring sceneDateText(std::time_t moment);
