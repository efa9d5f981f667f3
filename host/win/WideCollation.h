#pragma once

// The C run-time's comparison of wide texts without regard to case in the collation order of the
// current locale. The module never changes the collation locale, so it is the "C" locale's on
// every machine: each character folded to lower case (beyond ASCII by the Unicode data, whatever
// the process's character locale is), then compared by code point. Hence "WALL_EXT" comes before
// "WALLS" ('_' before 's') and "alpha" before both.
//
// Negative when `a` comes first, 0 when the texts compare equal, positive otherwise. Null counts
// as an empty text.
int _wcsicoll(const wchar_t* a, const wchar_t* b);
