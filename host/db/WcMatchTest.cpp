/*
 * Runs the wildcard matcher over a table of texts and patterns, each row pinning down one rule of
 * the pattern syntax, and compares the RTNORM or RTERROR it returns with the expected outcome. The
 * rows go through acutWcMatchEx so that each can choose whether case counts. After the table come
 * null arguments and the shorter acutWcMatch. A second test gives a long text to a pattern with
 * many stars, to show that a failing match still comes to an end.
 */
#include <gtest/gtest.h>

#include "host/db/AdsCodes.h"
#include "host/db/acutWcMatch.h"

namespace
{
struct MatchCase
{
    // Appended to the failure message: all rows share one check, so the source position alone
    // would not tell which row failed.
    const char* why;
    const wchar_t* in;
    const wchar_t* wc;
    bool match;
    bool icase = false;
};

TEST(WcMatch, HostPatternSyntax)
{
    // Many rules have a pair of rows, one text accepted and one refused. In "a*bcd" against
    // "abcbcd" the star first takes nothing, fails at the second b, and fits once it has taken
    // "bc".
    const MatchCase cases[] = {
        {.why = "star takes any rest", .in = L"PFOSTEN_links", .wc = L"PFOSTEN*", .match = true},
        {.why = "star may take nothing", .in = L"PFOSTEN", .wc = L"PFOSTEN*", .match = true},
        {.why = "whole name must match", .in = L"XPFOSTEN", .wc = L"PFOSTEN*", .match = false},
        {.why = "case respected", .in = L"pfosten1", .wc = L"PFOSTEN*", .match = false},
        {.why = "case ignored", .in = L"pfosten1", .wc = L"PFOSTEN*", .match = true, .icase = true},
        {.why = "case ignored beyond ASCII",
         .in = L"\u00fcber",
         .wc = L"\u00dcBER",
         .match = true,
         .icase = true},
        {.why = "star in the middle backtracks", .in = L"abcbcd", .wc = L"a*bcd", .match = true},
        {.why = "several stars", .in = L"axbyc", .wc = L"*x*y*", .match = true},
        {.why = "question mark is one character", .in = L"ab", .wc = L"a?", .match = true},
        {.why = "question mark is not none", .in = L"a", .wc = L"a?", .match = false},
        {.why = "hash is a digit", .in = L"L7", .wc = L"L#", .match = true},
        {.why = "hash is no letter", .in = L"LX", .wc = L"L#", .match = false},
        {.why = "at is a letter", .in = L"7x", .wc = L"#@", .match = true},
        {.why = "at is a letter beyond ASCII", .in = L"\u00e9", .wc = L"@", .match = true},
        {.why = "dot is neither letter nor digit", .in = L"a-b", .wc = L"a.b", .match = true},
        {.why = "dot is not a letter", .in = L"axb", .wc = L"a.b", .match = false},
        {.why = "class member", .in = L"b", .wc = L"[abc]", .match = true},
        {.why = "class range", .in = L"m", .wc = L"[a-z]", .match = true},
        {.why = "class range ignoring case",
         .in = L"M",
         .wc = L"[a-z]",
         .match = true,
         .icase = true},
        {.why = "class range respecting case", .in = L"M", .wc = L"[a-z]", .match = false},
        {.why = "negated class", .in = L"d", .wc = L"[~abc]", .match = true},
        {.why = "negated class refuses members", .in = L"a", .wc = L"[~abc]", .match = false},
        {.why = "dash at the end of a class is itself", .in = L"-", .wc = L"[a-]", .match = true},
        {.why = "closing bracket first in a class", .in = L"]", .wc = L"[]a]", .match = true},
        {.why = "unclosed bracket is literal", .in = L"[a", .wc = L"[a", .match = true},
        {.why = "escaped star is literal", .in = L"a*", .wc = L"a`*", .match = true},
        {.why = "escaped star is not any", .in = L"ab", .wc = L"a`*", .match = false},
        {.why = "escaped comma does not split", .in = L"a,b", .wc = L"a`,b", .match = true},
        {.why = "comma inside a class does not split", .in = L",", .wc = L"[,x]", .match = true},
        {.why = "alternatives", .in = L"WANGE2", .wc = L"PFOSTEN*,WANGE*", .match = true},
        {.why = "tilde negates", .in = L"Walls", .wc = L"~D*", .match = true},
        {.why = "tilde negates a match", .in = L"Doors", .wc = L"~D*", .match = false},
        {.why = "tilde per alternative", .in = L"Doors", .wc = L"~D*,Do*", .match = true},
        {.why = "tilde later is literal", .in = L"a~", .wc = L"a~", .match = true},
        {.why = "empty pattern matches empty text", .in = L"", .wc = L"", .match = true},
        {.why = "empty pattern matches nothing else", .in = L"a", .wc = L"", .match = false},
        {.why = "star matches empty text", .in = L"", .wc = L"*", .match = true},
    };
    // EXPECT_EQ carries on after a failure, so one run reports all failing rows.
    for (const MatchCase& c : cases)
        EXPECT_EQ(acutWcMatchEx(c.in, c.wc, c.icase), c.match ? RTNORM : RTERROR) << c.why;
    // Even "*", which accepts the empty text, does not accept a null one.
    EXPECT_EQ(acutWcMatchEx(nullptr, L"*", true), RTERROR);
    EXPECT_EQ(acutWcMatchEx(L"a", nullptr, true), RTERROR);
    // The short form respects case, so texts that differ only in case do not match.
    EXPECT_EQ(acutWcMatch(L"A", L"a"), RTERROR);
}

TEST(WcMatch, ManyStarsStayFast)
{
    // A pattern that would take exponential time with naive recursion.
    const std::wstring text(2000, L'a');
    // The text holds no b, so the match must fail. Ten stars take nothing, ten letters take one
    // character each, and the last star then walks over the other 1990 characters.
    const std::wstring pattern = L"*a*a*a*a*a*a*a*a*a*a*b";
    // No time is measured: exponential behaviour would show as a test that does not finish.
    EXPECT_EQ(acutWcMatchEx(text.c_str(), pattern.c_str(), false), RTERROR);
}
} // namespace
