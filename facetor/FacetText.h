#pragma once
#include <string>
#include <string_view>

class AcDbText;
class CFacetSink;

// A line of text as one block of text (CFacetSink::addText) when the receiver wants text: in the
// entity's plane, turned by its rotation, justified as its alignment says (an aligned or fitted
// text from its first point, left and on the baseline).
void facetText(const AcDbText& text, CFacetSink& sink);

// The text a line of text shows: its control codes (%%d degree, %%p plus-minus, %%c diameter,
// %%nnn a character by number, %%% a percent sign; %%u and %%o, which only switch under- and
// overlining, removed).
std::wstring plainTextOfLine(std::wstring_view text);
