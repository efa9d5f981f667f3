/*
 * Checks how raw drawing strings become wide text, and how code page names in a header map to
 * converter names. A table of cases runs through a decoder built from each case's release and code
 * page; separate tests cover the fallback for an unknown code page, the first UTF-8 release and
 * the name mapping. The expected characters depend on the converters of the machine that runs the
 * tests.
 */
#include <gtest/gtest.h>

#include "host/dxf/DxfCodePage.h"
#include "host/dxf/DxfTextDecoder.h"

namespace
{
struct DecodeCase
{
    // Printed when the case fails, since the loop gives no other hint of which row it was.
    const char* why;
    const char* acadVersion;
    const char* codePage;
    // Bytes as they stand in the file. It is built from a literal, so a raw zero byte would end it
    // early.
    std::string raw;
    std::wstring text;
};
// A doubled backslash puts a DXF escape into the raw value, whereas \x puts in a byte. "a\xFF" and
// "b" are separate literals because \x takes in every hexadecimal digit after it, and b is one. In
// the \M+18341x row, 1 selects the Japanese set, 83 41 are the two bytes, and x is ordinary text
// again. In the 83 5C row the two bytes form one character, so the U+0041 after them has no
// backslash and stays as written.
const DecodeCase kDecodeCases[] = {
    {.why = "release 2007 and later are UTF-8 whatever the code page says",
     .acadVersion = "AC1021",
     .codePage = "ANSI_1252",
     .raw = "\xE6\xB4\x81\xE5\x85\xB7",
     .text = L"\u6D01\u5177"},
    {.why = "ANSI_1252 degree sign",
     .acadVersion = "AC1015",
     .codePage = "ANSI_1252",
     .raw = "45\xB0",
     .text = L"45\u00B0"},
    {.why = "no header: ANSI_1252",
     .acadVersion = "",
     .codePage = "",
     .raw = "\xC4\xDC\xD6",
     .text = L"\u00C4\u00DC\u00D6"},
    {.why = "Shift-JIS, named in lower case as some writers do",
     .acadVersion = "AC1012",
     .codePage = "dos932",
     .raw = "\x83\x65\x83\x4C",
     .text = L"\u30C6\u30AD"},
    {.why = "a Shift-JIS second byte 0x5C is no backslash",
     .acadVersion = "AC1015",
     .codePage = "ANSI_932",
     .raw = "\x83\x5CU+0041",
     .text = L"\u30BDU+0041"},
    {.why = "Simplified Chinese",
     .acadVersion = "AC1018",
     .codePage = "ANSI_936",
     .raw = "\xB0\xA1",
     .text = L"\u554A"},
    {.why = "Traditional Chinese",
     .acadVersion = "AC1018",
     .codePage = "ANSI_950",
     .raw = "\xA4\x40",
     .text = L"\u4E00"},
    {.why = "Korean",
     .acadVersion = "AC1018",
     .codePage = "ANSI_949",
     .raw = "\xB0\xA1",
     .text = L"\uAC00"},
    {.why = "Cyrillic",
     .acadVersion = "AC1015",
     .codePage = "ANSI_1251",
     .raw = "\xD1\xEB\xEE\xE9",
     .text = L"\u0421\u043B\u043E\u0439"},
    {.why = "DOS code page 850",
     .acadVersion = "AC1009",
     .codePage = "DOS850",
     .raw = "\x81\xF8",
     .text = L"\u00FC\u00B0"},
    {.why = "DOS code page 437",
     .acadVersion = "AC1009",
     .codePage = "DOS437",
     .raw = "\xE1",
     .text = L"\u00DF"},
    {.why = "\\U+ escape mixed with a raw code page byte",
     .acadVersion = "AC1009",
     .codePage = "ANSI_1252",
     .raw = "\\U+039B\\U+0391\xC4",
     .text = L"\u039B\u0391\u00C4"},
    {.why = "\\U+ escape next to raw UTF-8",
     .acadVersion = "AC1027",
     .codePage = "ANSI_1252",
     .raw = "Tsch\xC3\xBCss mit \\U+00FC",
     .text = L"Tsch\u00FCss mit \u00FC"},
    {.why = "lower-case hex digits, surrogate pair",
     .acadVersion = "AC1032",
     .codePage = "",
     .raw = "\\U+d83d\\U+de00!",
     .text = L"\U0001F600!"},
    {.why = "lone surrogate and NUL escapes are no characters",
     .acadVersion = "AC1032",
     .codePage = "",
     .raw = "\\U+D800\\U+0000",
     .text = L"\uFFFD\uFFFD"},
    {.why = "\\M+1: a Japanese character in an English drawing",
     .acadVersion = "AC1015",
     .codePage = "ANSI_1252",
     .raw = "\\M+18341x",
     .text = L"\u30A2x"},
    {.why = "\\M+2, \\M+3, \\M+5",
     .acadVersion = "AC1015",
     .codePage = "ANSI_1252",
     .raw = "\\M+2A440\\M+3B0A1\\M+5B0A1",
     .text = L"\u4E00\uAC00\u554A"},
    {.why = "\\M+4 Johab",
     .acadVersion = "AC1015",
     .codePage = "ANSI_1252",
     .raw = "\\M+48861",
     .text = L"\uAC00"},
    {.why = "incomplete or foreign escapes stay as written",
     .acadVersion = "AC1015",
     .codePage = "ANSI_1252",
     .raw = "\\U+12G4 \\M+9ABCD \\U+12 \\P",
     .text = L"\\U+12G4 \\M+9ABCD \\U+12 \\P"},
    {.why = "invalid UTF-8",
     .acadVersion = "AC1024",
     .codePage = "",
     .raw = "a\xFF"
            "b",
     .text = L"a\uFFFDb"},
    {.why = "a byte undefined in the code page",
     .acadVersion = "AC1015",
     .codePage = "ANSI_1252",
     .raw = "a\x81"
            "b",
     .text = L"a\uFFFDb"},
    {.why = "a double-byte character cut off",
     .acadVersion = "AC1015",
     .codePage = "ANSI_932",
     .raw = "a\x83",
     .text = L"a\uFFFD"},
};

TEST(DxfTextDecoder, DecodesByReleaseCodePageAndEscapes)
{
    for (const DecodeCase& c : kDecodeCases)
    {
        // A new decoder for each row, so that no converter opened by one row serves another.
        const DxfTextDecoder decoder(c.acadVersion, c.codePage);
        EXPECT_EQ(decoder.decode(c.raw), c.text) << c.why;
        // No row may fall back: each code page named here has to be known and its converter
        // available, or this fails even where CP1252 would give the same text.
        EXPECT_EQ(decoder.warning(), "") << c.why;
    }
}

TEST(DxfTextDecoder, UnknownCodePageFallsBackWithAWarning)
{
    const DxfTextDecoder decoder("AC1015", "ANSI_9999");
    EXPECT_EQ(decoder.charset(), "CP1252");
    EXPECT_EQ(decoder.warning(), "unknown code page \"ANSI_9999\"; text is read as ANSI_1252");
    // Byte 80 is the euro sign in CP1252 but a control character in ISO 8859-1, so this tells the
    // two apart.
    EXPECT_EQ(decoder.decode("\x80"), L"\u20AC");
}

TEST(DxfTextDecoder, UnicodeReleases)
{
    // 1018 and 1021 lie on either side of the limit.
    EXPECT_FALSE(DxfTextDecoder::isUnicodeRelease("AC1018"));
    EXPECT_TRUE(DxfTextDecoder::isUnicodeRelease("AC1021"));
    // Blanks around the value are trimmed before the prefix is compared.
    EXPECT_TRUE(DxfTextDecoder::isUnicodeRelease(" AC1032 "));
    // The digits have to parse as a whole: reading 10 and stopping at the x does not count.
    EXPECT_FALSE(DxfTextDecoder::isUnicodeRelease("AC10x1"));
    EXPECT_FALSE(DxfTextDecoder::isUnicodeRelease(""));
}

TEST(DxfCodePage, MapsDrawingNamesToIconvNames)
{
    // Besides the plain names, the rows cover lower case, surrounding blanks and two names for one
    // set (ANSI_950 and BIG5). An empty result means unknown, which makes the decoder fall back
    // with a warning; a number outside the known ones and a prefix without a number both give it.
    const std::pair<const char*, const char*> names[] = {
        {"ANSI_1252", "CP1252"},
        {"ANSI_1250", "CP1250"},
        {"ANSI_1258", "CP1258"},
        {"ANSI_874", "CP874"},
        {"ANSI_932", "CP932"},
        {"ANSI_936", "GBK"},
        {"ANSI_949", "CP949"},
        {"ANSI_950", "CP950"},
        {"ANSI_1361", "JOHAB"},
        {"DOS437", "CP437"},
        {"DOS850", "CP850"},
        {"DOS866", "CP866"},
        {"DOS932", "CP932"},
        {"dos932", "CP932"},
        {" ANSI_1251 ", "CP1251"},
        {"ISO8859-2", "ISO-8859-2"},
        {"BIG5", "CP950"},
        {"GB2312", "GBK"},
        {"ANSI_1259", ""},
        {"DOS", ""},
        {"", ""},
    };
    for (const auto& [dxf, iconv] : names)
        EXPECT_EQ(dxfCodePageCharset(dxf), iconv) << dxf;
}
} // namespace
