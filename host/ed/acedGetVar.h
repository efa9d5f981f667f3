#pragma once
#include "host/db/resbuf.h"

// The host's system variables, by name without regard to case.
//
// acedGetVar fills `result` (the caller's buffer) with the value: restype RTSHORT with resval.rint,
// or RTSTR with resval.rstring, a new string the caller frees with acutDelString (or with acutRelRb
// when `result` came from acutNewRb). Returns RTNORM, or RTERROR (result untouched) for a null
// argument, an unknown name, or a variable of the drawing while no drawing is the working one.
//
// acedSetVar stores `value` (RTSHORT, or RTLONG within the short range, for numbers; RTSTR for
// texts). RTERROR, nothing changed, for a null argument, an unknown name, a read-only variable, a
// value of another type or one outside the variable's range.
//
// Variables:
//   "dwgname"    text, read-only: the working drawing's file name without folder ("Drawing1.dwg"
//                for a drawing that has no file yet)
//   "dwgprefix"  text, read-only: the absolute folder of that file with a trailing "/" (the
//                current folder for a drawing without file)
//   "cvport"     short, read-only: the current viewport's number, 2 (the first tiled viewport)
//                while model space is current, 1 (paper space) otherwise
//   "tilemode"   short 0 or 1: model space current (1) or a layout (0), stored in the drawing
//   "cmdecho"    short 0 or 1, default 1: whether commands run by programs echo their prompts
//   "cmddia"     short 0 or 1, default 1: whether commands show their dialogs
//   "filedia"    short 0 or 1, default 1: whether file names are asked in a dialog (0: on the
//                command line)
int acedGetVar(const wchar_t* name, resbuf* result);
int acedSetVar(const wchar_t* name, const resbuf* value);
