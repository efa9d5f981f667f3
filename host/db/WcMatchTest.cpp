#include <gtest/gtest.h>

#include "host/db/AdsCodes.h"
#include "host/db/acutWcMatch.h"

namespace
{
struct MatchCase
{
    const char* why;
    const wchar_t* text;
    const wchar_t* pattern;
    bool ignoreCase;
    bool matches;
};

TEST(WcMatch, HostPatternSyntax)
{
    const MatchCase cases[] = {
        {.why = "star takes any rest", .text = L"PFOSTEN_links", .pattern = L"PFOSTEN*", .ignoreCase = false, .matches = true},
        {.why = "star may take nothing", .text = L"PFOSTEN", .pattern = L"PFOSTEN*", .ignoreCase = false, .matches = true},
        {.why = "whole name must match", .text = L"XPFOSTEN", .pattern = L"PFOSTEN*", .ignoreCase = false, .matches = false},
        {.why = "case respected", .text = L"pfosten1", .pattern = L"PFOSTEN*", .ignoreCase = false, .matches = false},
        {.why = "case ignored", .text = L"pfosten1", .pattern = L"PFOSTEN*", .ignoreCase = true, .matches = true},
        {.why = "case ignored beyond ASCII", .text = L"\u00fcber", .pattern = L"\u00dcBER", .ignoreCase = true, .matches = true},
        {.why = "star in the middle backtracks", .text = L"abcbcd", .pattern = L"a*bcd", .ignoreCase = false, .matches = true},
        {.why = "several stars", .text = L"axbyc", .pattern = L"*x*y*", .ignoreCase = false, .matches = true},
        {.why = "question mark is one character", .text = L"ab", .pattern = L"a?", .ignoreCase = false, .matches = true},
        {.why = "question mark is not none", .text = L"a", .pattern = L"a?", .ignoreCase = false, .matches = false},
        {.why = "hash is a digit", .text = L"L7", .pattern = L"L#", .ignoreCase = false, .matches = true},
        {.why = "hash is no letter", .text = L"LX", .pattern = L"L#", .ignoreCase = false, .matches = false},
        {.why = "at is a letter", .text = L"7x", .pattern = L"#@", .ignoreCase = false, .matches = true},
        {.why = "at is a letter beyond ASCII", .text = L"\u00e9", .pattern = L"@", .ignoreCase = false, .matches = true},
        {.why = "dot is neither letter nor digit", .text = L"a-b", .pattern = L"a.b", .ignoreCase = false, .matches = true},
        {.why = "dot is not a letter", .text = L"axb", .pattern = L"a.b", .ignoreCase = false, .matches = false},
        {.why = "class member", .text = L"b", .pattern = L"[abc]", .ignoreCase = false, .matches = true},
        {.why = "class range", .text = L"m", .pattern = L"[a-z]", .ignoreCase = false, .matches = true},
        {.why = "class range ignoring case", .text = L"M", .pattern = L"[a-z]", .ignoreCase = true, .matches = true},
        {.why = "class range respecting case", .text = L"M", .pattern = L"[a-z]", .ignoreCase = false, .matches = false},
        {.why = "negated class", .text = L"d", .pattern = L"[~abc]", .ignoreCase = false, .matches = true},
        {.why = "negated class refuses members", .text = L"a", .pattern = L"[~abc]", .ignoreCase = false, .matches = false},
        {.why = "dash at the end of a class is itself", .text = L"-", .pattern = L"[a-]", .ignoreCase = false, .matches = true},
        {.why = "closing bracket first in a class", .text = L"]", .pattern = L"[]a]", .ignoreCase = false, .matches = true},
        {.why = "unclosed bracket is literal", .text = L"[a", .pattern = L"[a", .ignoreCase = false, .matches = true},
        {.why = "escaped star is literal", .text = L"a*", .pattern = L"a`*", .ignoreCase = false, .matches = true},
        {.why = "escaped star is not any", .text = L"ab", .pattern = L"a`*", .ignoreCase = false, .matches = false},
        {.why = "escaped comma does not split", .text = L"a,b", .pattern = L"a`,b", .ignoreCase = false, .matches = true},
        {.why = "comma inside a class does not split", .text = L",", .pattern = L"[,x]", .ignoreCase = false, .matches = true},
        {.why = "alternatives", .text = L"WANGE2", .pattern = L"PFOSTEN*,WANGE*", .ignoreCase = false, .matches = true},
        {.why = "tilde negates", .text = L"Walls", .pattern = L"~D*", .ignoreCase = false, .matches = true},
        {.why = "tilde negates a match", .text = L"Doors", .pattern = L"~D*", .ignoreCase = false, .matches = false},
        {.why = "tilde per alternative", .text = L"Doors", .pattern = L"~D*,Do*", .ignoreCase = false, .matches = true},
        {.why = "tilde later is literal", .text = L"a~", .pattern = L"a~", .ignoreCase = false, .matches = true},
        {.why = "empty pattern matches empty text", .text = L"", .pattern = L"", .ignoreCase = false, .matches = true},
        {.why = "empty pattern matches nothing else", .text = L"a", .pattern = L"", .ignoreCase = false, .matches = false},
        {.why = "star matches empty text", .text = L"", .pattern = L"*", .ignoreCase = false, .matches = true},
    };
    for (const MatchCase& c : cases)
        EXPECT_EQ(acutWcMatchEx(c.text, c.pattern, c.ignoreCase), c.matches ? RTNORM : RTERROR) << c.why;
    EXPECT_EQ(acutWcMatchEx(nullptr, L"*", true), RTERROR);
    EXPECT_EQ(acutWcMatchEx(L"a", nullptr, true), RTERROR);
    EXPECT_EQ(acutWcMatch(L"A", L"a"), RTERROR);
}

TEST(WcMatch, ManyStarsStayFast)
{
    // A pattern that would take exponential time with naive recursion.
    const std::wstring text(2000, L'a');
    const std::wstring pattern = L"*a*a*a*a*a*a*a*a*a*a*b";
    EXPECT_EQ(acutWcMatchEx(text.c_str(), pattern.c_str(), false), RTERROR);
}
} // namespace
