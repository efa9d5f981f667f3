#pragma once

// Runs a command from a program as if typed: the first RTSTR item names the command, the items
// after it answer its prompts in order (RTSTR texts, RTSHORT numbers as text; an empty text is an
// Enter); the list ends with a 0 (RTNONE) item. Answers the command did not take are dropped.
// While "cmdecho" is 0, the answers are not echoed. RTNORM when the command ran; RTERROR for a
// missing or unknown command or an item of another type; RTCAN when it was cancelled.
int acedCommand(int type, ...);

// Asks for a text on the command line. With `allowBlanks` non-zero the whole line is the answer,
// otherwise a blank ends it. `result` gets at most `size` characters with the terminating zero.
// RTNORM; RTCAN when cancelled; RTERROR for a null result or zero size.
int acedGetString(int allowBlanks, const wchar_t* prompt, wchar_t* result, unsigned size);
