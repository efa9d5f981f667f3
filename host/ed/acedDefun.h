#pragma once

// LISP functions of applications, defined in the current drawing by the application being sent a
// message (its entry point is running). A call of such a function sends the application
// kInvkSubrMsg, during which acedGetFunCode gives the function's code; a function registered with
// acedRegFunc is called directly instead.

// Defines `name` (a "C:" prefix also makes it a command) with `code`. RTNORM; RTERROR for a null
// or empty name, a negative code, no current drawing or application, or a name another
// application defined.
int acedDefun(const wchar_t* name, short code);
// Removes the definition; RTNORM, or RTERROR when the application has no such function.
int acedUndef(const wchar_t* name, short code);
// Calls `handler` for the function `code` of the current application instead of sending it a
// message. RTNORM; RTERROR without a current application.
int acedRegFunc(int (*handler)(), short code);
// The code of the function being called; RTERROR when no function is being called.
int acedGetFunCode();
// Queues a LISP expression to be evaluated in the current drawing when the running command (or
// message) ends. RTNORM; RTERROR for a null text or no current drawing.
int ads_queueexpr(const wchar_t* expression);
// Reports a failure of an application's function on the command line.
void acdbFail(const wchar_t* message);
