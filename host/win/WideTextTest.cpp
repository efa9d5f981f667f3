/*
 * Checks the text conversions and the quoting of text for messages, partly by tables whose rows
 * carry an input, the expected result and a reason printed on failure. Well-formed text has to
 * survive UTF-8, UTF-16 and file paths both ways. Malformed text turns into U+FFFD in the plain
 * conversions, while paths keep such bytes and quoting spells them out. The tests share no
 * changing state and may run in any order.
 */
#include <gtest/gtest.h>

#include "host/win/QuotedText.h"
#include "host/win/WidePath.h"
#include "host/win/WideText.h"

namespace
{
struct Utf8Case
{
    const char* why;
    std::string utf8;
    std::wstring wide;
};
const Utf8Case kRoundTrips[] = {
    {.why = "ascii", .utf8 = "Layer 1", .wide = L"Layer 1"},
    {.why = "two bytes", .utf8 = "\xC3\xA9t\xC3\xA9", .wide = L"\u00E9t\u00E9"},
    {.why = "three bytes", .utf8 = "\xE5\xB1\x82", .wide = L"\u5C42"},
    {.why = "four bytes", .utf8 = "\xF0\x9F\x98\x80", .wide = L"\U0001F600"},
    {.why = "empty", .utf8 = "", .wide = L""},
};

TEST(WideText, Utf8RoundTrips)
{
    for (const Utf8Case& c : kRoundTrips)
    {
        EXPECT_EQ(utf8ToWide(c.utf8), c.wide) << c.why;
        EXPECT_EQ(wideToUtf8(c.wide), c.utf8) << c.why;
        // The emoji row needs a surrogate pair in UTF-16, which must come back as a single wide
        // character.
        EXPECT_EQ(utf16ToWide(wideToUtf16(c.wide)), c.wide) << c.why;
        std::string appended = "x";
        appendWideToUtf8(appended, c.wide);
        EXPECT_EQ(appended, "x" + c.utf8) << c.why << ": appended after what the buffer holds";
    }
}

TEST(WideText, MalformedInputBecomesReplacementCharacters)
{
    // The literal is split because a hex escape takes every hex digit that follows: in one piece,
    // \xFFb would be a single escape.
    EXPECT_EQ(utf8ToWide("a\xFF"
                         "b"),
              L"a\uFFFDb");
    EXPECT_EQ(utf8ToWide("\xC0\xAF"), L"\uFFFD\uFFFD") << "overlong slash";
    // ED A0 80 would decode to U+D800; each of the three bytes gets a replacement of its own.
    EXPECT_EQ(utf8ToWide("\xED\xA0\x80"), L"\uFFFD\uFFFD\uFFFD") << "encoded surrogate";
    EXPECT_EQ(utf8ToWide("\xE5\xB1"), L"\uFFFD\uFFFD") << "truncated";
    EXPECT_EQ(utf16ToWide(u"\xD800x"), L"\uFFFDx") << "lone high surrogate";
    // 0x1F600 - 0x10000 = 0xF600: its upper ten bits, 0x3D, give D83D and its lower ten, 0x200,
    // give DE00.
    EXPECT_EQ(wideToUtf16(L"\U0001F600"), u"\xD83D\xDE00");
    EXPECT_EQ(wideToUtf8(std::wstring(1, static_cast<wchar_t>(0x110000))), "\xEF\xBF\xBD");
    std::string appended;
    appendWideToUtf8(appended, std::wstring{L'a', static_cast<wchar_t>(0xD800), L'b'});
    EXPECT_EQ(appended, "a\xEF\xBF\xBD"
                        "b")
        << "lone surrogate, appending form";
}

TEST(WideText, HostFormatsTreatStringsAsWide)
{
    EXPECT_EQ(hostFormatToPlatform(L"Entity handle: %s"), L"Entity handle: %ls");
    // An h marks a narrow string, so %hs becomes the platform's plain %s; flags, widths and %%
    // pass through unchanged.
    EXPECT_EQ(hostFormatToPlatform(L"%-10s|%c|%ls|%hs|%d%%|%5.2f"),
              L"%-10ls|%lc|%ls|%s|%d%%|%5.2f");
}
// Regression: wide names beyond ASCII went through the library's "C" locale conversion, which
// throws; every path is now the UTF-8 of its wide name, both ways.
TEST(WidePath, NamesInEveryScriptRoundTrip)
{
    const std::wstring names[] = {L"Pl\u00e4ne/plan.dxf", L"\u03a3\u03c7\u03ad\u03b4\u03b9\u03b1",
                                  L"\u56f3\u9762/\u00e9.wrl", L"\U0001F600 emoji", L"plain"};
    for (const std::wstring& name : names)
    {
        const std::filesystem::path path = widePath(name);
        EXPECT_EQ(path.native(), wideToUtf8(name));
        EXPECT_EQ(pathWide(path), name);
        // Without a slash find_last_of returns npos, and npos + 1 wraps to 0, so the whole name is
        // expected.
        EXPECT_EQ(pathWide(path.filename()), name.substr(name.find_last_of(L'/') + 1));
    }
    // Bytes that are no UTF-8 are kept, one character each, and come back as they were.
    EXPECT_EQ(pathWide(std::filesystem::path("a\xFF")), L"a\xDCFF");
    EXPECT_EQ(widePath(pathWide(std::filesystem::path("pl\xE4n\xC3"))).native(), "pl\xE4n\xC3");
    EXPECT_EQ(widePathShown(pathWide(std::filesystem::path("pl\xE4n"))), "pl\\xE4n");
}
struct QuotedCase
{
    const char* why;
    std::string in;
    std::string quoted;
};

// Regression: text of a drawing or a setting reached messages as it was (escape codes, line
// breaks, megabytes); every message now shows it through quotedText.
TEST(QuotedText, ShowsAnyTextSafelyOnOneShortLine)
{
    const QuotedCase cases[] = {
        {.why = "plain text", .in = "Walls", .quoted = "\"Walls\""},
        {.why = "letters beyond ASCII stay",
         .in = "W\xC3\xA4nde \xE5\x9B\xB3",
         .quoted = "\"W\xC3\xA4nde \xE5\x9B\xB3\""},
        {.why = "escape codes and line breaks",
         .in = "\x1B[2J\r\n",
         .quoted = "\"\\x1B[2J\\x0D\\x0A\""},
        {.why = "quote and backslash", .in = "a\"b\\c", .quoted = "\"a\\\"b\\\\c\""},
        {.why = "bytes that are no UTF-8", .in = "\xFF\xC3", .quoted = "\"\\xFF\\xC3\""},
        {.why = "a direction override",
         .in = "a\xE2\x80\xAE"
               "b",
         .quoted = "\"a\\u{202E}b\""},
        {.why = "a C1 control",
         .in = "\xC2\x9B"
               "1m",
         .quoted = "\"\\u{009B}1m\""},
        {.why = "long text keeps its first 40 characters",
         .in = std::string(70000, 'x'),
         .quoted = "\"" + std::string(40, 'x') + "...\""},
        {.why = "40 characters are not cut",
         .in = std::string(40, 'y'),
         .quoted = "\"" + std::string(40, 'y') + "\""},
    };
    for (const QuotedCase& c : cases)
    {
        EXPECT_EQ(quotedText(c.in), c.quoted) << c.why;
        // The wide overload is compared with the narrow one on text that made the same trip, not
        // with c.quoted: a byte such as FF has already become U+FFFD by then.
        EXPECT_EQ(quotedText(utf8ToWide(c.in)), quotedText(wideToUtf8(utf8ToWide(c.in)))) << c.why;
    }
    EXPECT_EQ(escapedText(std::string_view("C:\\dir\nnext")), "C:\\dir\\x0Anext")
        << "a listing shows one line, backslashes as they are";
    EXPECT_EQ(quotedWide(L"\u00e9\x1b"), L"\"\u00e9\\x1B\"");
}
} // namespace
