#pragma once
#include <string>
#include <vector>

#include "host/ui/HWND.h"

// A dialog as a terminal form: its title, then one line per control that a user sees (the
// visible page of a tab dialog included) with its id, label, kind, value and state, the focused
// control marked with ">". Static texts that label the control after them are shown as its label.
struct FormLine
{
    HWND control; // null for the title and plain texts
    std::string text;
};

std::vector<FormLine> formLines(HWND dialog);
std::string formText(HWND dialog);

// The kind of control as the form names it ("edit", "check", "radio", ...).
const char* formKindName(HWND control);
// "#RRGGBB".
std::string colorText(COLORREF color);
