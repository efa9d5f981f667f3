#pragma once
#include <string>
#include <string_view>

class AcDbMText;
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

// A paragraph text as one block of text of its lines, attached to its insertion point as its
// attachment says, with its line spacing.
void facetMText(const AcDbMText& text, CFacetSink& sink);

// The text a paragraph text shows, its lines separated by L'\n': formatting codes with their
// arguments (\f...; \H...; \C...; and the like, \L \O \K and their ends) and grouping braces
// removed, \P a new line, \~ a blank, \S a stacked fraction as "a/b", \U+XXXX the character,
// escaped \\ \{ \} the characters themselves; then the control codes of a line of text.
std::wstring plainTextOfParagraph(std::wstring_view text);
