#pragma once

// Matches the whole of `string` against a host wildcard pattern; RTNORM on a match, RTERROR
// otherwise (also for a null argument). Pattern syntax:
//   #  one digit               @  one letter               .  one character neither letter nor
//   digit
//   *  any sequence, even none ?  any one character
//   [abc] [a-z]  one of the characters or ranges           [~abc]  one character not among them
//   `  takes the next character literally (`* matches "*", `, matches ",")
//   ,  separates alternatives; the string matches when any alternative does
//   ~  at the start of an alternative: the alternative matches what the rest does not
// An empty pattern or alternative matches only the empty string. An unclosed "[" stands for
// itself. With ignoreCase, letters compare without regard to case (also inside classes).
int acutWcMatchEx(const wchar_t* string, const wchar_t* pattern, bool ignoreCase);
// acutWcMatchEx with case respected.
int acutWcMatch(const wchar_t* string, const wchar_t* pattern);
