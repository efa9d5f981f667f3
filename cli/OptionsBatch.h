#pragma once
#include <string>
#include <vector>

// The options dialog filled in by a program: the dialog shown as a terminal form, its answers
// given instead of a user's. Needs the module loaded (its settings service and resources).

// Makes tab `tab` active (-1: the tab the dialog opens on) as a user's click would, gives the
// dialog `answers` (form answers: "19005 = Walls", "creaseAngle = 45", "click 19035", then the
// colour dialog's "10,20,30", ...) and presses OK. True when the dialog closed with OK; otherwise
// `refusal` holds what the form or the page said: an answer the form refused (a control not on
// the page, a value the control does not take, a page that cannot be reached) cancels the dialog
// at once. Values that a page stored before it refused stay stored, as the page stores them.
bool fillOptionsDialog(int tab, const std::vector<std::string>& answers, std::string& refusal);

// `lumora options [--tab N] [--set ID=VALUE]...`; `argc`/`argv` after "options". Exit status 0
// stored, 1 refused (the message on standard error), 2 usage error.
int runOptionsCommand(int argc, const char* const* argv);
