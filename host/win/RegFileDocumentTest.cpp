/*
 * Checks the registry file document against tables of cases and against files that are cut short,
 * corrupted or very repetitive. The tables cover writing a value, reading one, reading keys,
 * editing and naming faults; one test loops over each table and prints the case's reason when it
 * fails. The later tests repair a damaged file, read the result back and expect it to be without
 * faults. Helpers build values from text, numbers or raw bytes, so that the cases can state exact
 * data.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "host/win/RegFileDocument.h"
#include "host/win/RegFileText.h"
#include "host/win/Registry.h"
#include "host/win/WideText.h"

using namespace std::string_literals;

namespace
{
const std::string kHead = "Windows Registry Editor Version 5.00\n\n";

// The bytes include the two-byte terminator, so empty text is two zero bytes. That differs from a
// text value with no data at all, which has its own case below.
RegFileValue text(std::wstring_view value, DWORD type = REG_SZ)
{
    return {type, utf16leBytes(value, true)};
}
// Stores the lowest byte first: 0xABC becomes BC 0A 00 00.
RegFileValue dword(DWORD n)
{
    return {REG_DWORD,
            {static_cast<BYTE>(n), static_cast<BYTE>(n >> 8), static_cast<BYTE>(n >> 16),
             static_cast<BYTE>(n >> 24)}};
}
// Takes the bytes as they are, for data that does not fit its type, such as text of odd size or a
// dword of three bytes.
RegFileValue raw(DWORD type, std::vector<BYTE> bytes)
{
    return {type, std::move(bytes)};
}

// Counts 0, 1, 2 and so on, starting over at 0 after 255, so a lost or swapped byte shows up in a
// comparison.
std::vector<BYTE> counting(size_t count)
{
    std::vector<BYTE> bytes(count);
    for (size_t at = 0; at < count; ++at)
        bytes[at] = static_cast<BYTE>(at);
    return bytes;
}

// Ends the last line with a line break as well, which is why the expected text of each case ends
// in one.
std::string joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

struct FormatCase
{
    // Printed when the case fails, since the loop over the table gives no other hint at which case
    // it was.
    const char* why;
    std::wstring name;
    RegFileValue value;
    std::string lines;
};

// Text stays in quotes only while that gives back the same bytes; a missing terminator, a line
// break, an embedded NUL or a lone surrogate makes it a hex list with the type's number. In the
// last case the start takes 11 characters and 22 bytes take 3 each, which with the backslash makes
// 78; one more byte would make 81 and pass 80 columns. The other 18 bytes go to the second line.
const FormatCase kFormatCases[] = {
    {.why = "text: backslash and quote escaped",
     .name = L"Path",
     .value = text(L"C:\\Temp\\\"x\""),
     .lines = R"("Path"="C:\\Temp\\\"x\"")"
              "\n"},
    {.why = "default value, empty text", .name = L"", .value = text(L""), .lines = "@=\"\"\n"},
    {.why = "a value named @ is quoted",
     .name = L"@",
     .value = text(L"a"),
     .lines = "\"@\"=\"a\"\n"},
    {.why = "non-ASCII text stays readable",
     .name = L"Grüße",
     .value = text(L"√ 𝄞"),
     .lines = "\"Grüße\"=\"√ 𝄞\"\n"},
    {.why = "dword: 8 lower-case digits",
     .name = L"Flags",
     .value = dword(0xABC),
     .lines = "\"Flags\"=dword:00000abc\n"},
    {.why = "REG_SZ without terminator keeps its bytes",
     .name = L"N",
     .value = raw(REG_SZ, {'a', 0, 'b', 0}),
     .lines = "\"N\"=hex(1):61,00,62,00\n"},
    {.why = "REG_SZ of odd size",
     .name = L"N",
     .value = raw(REG_SZ, {'a', 0, 0}),
     .lines = "\"N\"=hex(1):61,00,00\n"},
    {.why = "REG_SZ without data",
     .name = L"N",
     .value = raw(REG_SZ, {}),
     .lines = "\"N\"=hex(1):\n"},
    {.why = "a line break cannot stand in quotes",
     .name = L"N",
     .value = text(L"a\nb"),
     .lines = "\"N\"=hex(1):61,00,0a,00,62,00,00,00\n"},
    {.why = "lone surrogate has no UTF-8",
     .name = L"N",
     .value = raw(REG_SZ, {0x00, 0xD8, 0, 0}),
     .lines = "\"N\"=hex(1):00,d8,00,00\n"},
    {.why = "embedded NUL",
     .name = L"N",
     .value = raw(REG_SZ, {'a', 0, 0, 0, 'b', 0, 0, 0}),
     .lines = "\"N\"=hex(1):61,00,00,00,62,00,00,00\n"},
    {.why = "three-byte dword",
     .name = L"N",
     .value = raw(REG_DWORD, {1, 2, 3}),
     .lines = "\"N\"=hex(4):01,02,03\n"},
    {.why = "expandable text",
     .name = L"N",
     .value = text(L"%A%", REG_EXPAND_SZ),
     .lines = "\"N\"=hex(2):25,00,41,00,25,00,00,00\n"},
    {.why = "multi-string",
     .name = L"N",
     .value = raw(REG_MULTI_SZ, {'a', 0, 0, 0, 0, 0}),
     .lines = "\"N\"=hex(7):61,00,00,00,00,00\n"},
    {.why = "binary",
     .name = L"N",
     .value = raw(REG_BINARY, {0xDE, 0xAD}),
     .lines = "\"N\"=hex:de,ad\n"},
    {.why = "empty binary", .name = L"N", .value = raw(REG_BINARY, {}), .lines = "\"N\"=hex:\n"},
    {.why = "qword",
     .name = L"N",
     .value = raw(REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0}),
     .lines = "\"N\"=hex(b):01,00,00,00,00,00,00,00\n"},
    {.why = "REG_NONE", .name = L"N", .value = raw(REG_NONE, {7}), .lines = "\"N\"=hex(0):07\n"},
    {.why = "a type of its own",
     .name = L"N",
     .value = raw(0x12345678, {}),
     .lines = "\"N\"=hex(12345678):\n"},
    {.why = "long lists wrap within 80 columns",
     .name = L"Blob",
     .value = raw(REG_BINARY, counting(40)),
     .lines = "\"Blob\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\n"
              "  16,17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27\n"},
};

TEST(RegFileValue, WritesEachTypeInTheExportForm)
{
    for (const FormatCase& c : kFormatCases)
        EXPECT_EQ(joined(formatRegFileValue(c.name, c.value)), c.lines) << c.why;
}

// Writes the values of the format table into an empty document and reads them back, so the writer
// and the parser are checked against each other and not only against fixed text.
TEST(RegFileValue, EveryTypeReadsBackByteForByte)
{
    std::vector<RegFileNamedValue> values;
    // Many cases share the name N and would replace one another within one key. The running number
    // keeps them apart: the first becomes "Path#0", the second, the default value, "#1".
    for (const FormatCase& c : kFormatCases)
        values.push_back({c.name + L"#" + std::to_wstring(values.size()), c.value});
    // Large enough to be continued over many lines, unlike the table's longest value.
    values.push_back({L"Huge", raw(REG_BINARY, counting(5000))});

    const RegFileDocument written(RegFileDocument().withValues(L"Software\\Round", values));
    ASSERT_TRUE(!written.isDamaged()) << written.bytes();
    // The path is spelled in another case than it was written with, so the lookup works only if
    // both are folded.
    const auto key = written.key(L"software\\ROUND");
    ASSERT_TRUE(key);
    // Catches values that were merged or added, which looking up each expected name would not
    // notice in full.
    ASSERT_EQ(key->size(), values.size());
    for (const RegFileNamedValue& value : values)
    {
        const auto found = key->find(foldRegName(value.name));
        ASSERT_NE(found, key->end());
        // The map is searched by the folded name, but the value must keep the spelling it was
        // written with.
        EXPECT_EQ(found->second.name, value.name);
        EXPECT_EQ(found->second.value, value.value) << wideToUtf8(value.name);
    }
}

// One value line read in a key, the way an export or a hand edit may spell it.
struct ReadCase
{
    const char* why;
    std::string lines;
    std::wstring name;
    RegFileValue value;
};

// The cases hold spellings that the writer itself does not produce, such as blanks around the
// equals sign, short or upper-case dwords and trailing commas. They must give the same data as the
// strict form: "DWORD:A" is 10.
const ReadCase kReadCases[] = {
    {.why = "escapes", .lines = R"("N"="a\\b\"c")", .name = L"N", .value = text(L"a\\b\"c")},
    {.why = "a lone backslash stands for itself",
     .lines = R"("N"="C:\Temp")",
     .name = L"N",
     .value = text(L"C:\\Temp")},
    {.why = "blanks around '=' and the line",
     .lines = "  \"N\" =  \"x\"  ",
     .name = L"N",
     .value = text(L"x")},
    {.why = "default value", .lines = "@=\"d\"", .name = L"", .value = text(L"d")},
    {.why = "short dword, upper case", .lines = "\"N\"=DWORD:A", .name = L"N", .value = dword(10)},
    {.why = "dword with all bits set",
     .lines = "\"N\"=dword:ffffffff",
     .name = L"N",
     .value = dword(0xFFFFFFFF)},
    {.why = "hex continued with a backslash",
     .lines = "\"N\"=hex:01,\\\n  02,\\\n\t03",
     .name = L"N",
     .value = raw(REG_BINARY, {1, 2, 3})},
    {.why = "continuation without a comma before the backslash",
     .lines = "\"N\"=hex:01\\\n  02",
     .name = L"N",
     .value = raw(REG_BINARY, {1, 2})},
    {.why = "first line holds no byte",
     .lines = "\"N\"=hex(7):\\\n  61,00,00,00,00,00",
     .name = L"N",
     .value = raw(REG_MULTI_SZ, {'a', 0, 0, 0, 0, 0})},
    {.why = "trailing comma",
     .lines = "\"N\"=hex:01,02,",
     .name = L"N",
     .value = raw(REG_BINARY, {1, 2})},
    {.why = "CRLF line ends",
     .lines = "\"N\"=hex:01,\\\r\n  02\r",
     .name = L"N",
     .value = raw(REG_BINARY, {1, 2})},
    {.why = "REG_NONE without data",
     .lines = "\"N\"=hex(0):",
     .name = L"N",
     .value = raw(REG_NONE, {})},
};

TEST(RegFileDocument, ReadsValueLinesAsExportsAndHandEditsWriteThem)
{
    for (const ReadCase& c : kReadCases)
    {
        // The line break added here also completes the CRLF case, whose text ends in a bare
        // carriage return.
        const RegFileDocument document(kHead + "[HKEY_CURRENT_USER\\K]\n" + c.lines + "\n");
        // The fault is read only when the check fails, and then there is one; a sound document has
        // none to read.
        EXPECT_TRUE(!document.isDamaged()) << c.why << ": " << document.firstFault()->what;
        const auto key = document.key(L"K");
        ASSERT_TRUE(key) << c.why;
        const auto found = key->find(foldRegName(c.name));
        ASSERT_NE(found, key->end()) << c.why;
        EXPECT_EQ(found->second.value, c.value) << c.why;
    }
}

// What a key holds after the file is read the way a registry import reads it.
struct ImportCase
{
    const char* why;
    std::string body;
    std::wstring key;
    // When false, the values are not looked at, and the key must be absent rather than empty.
    bool exists;
    // The names are spelled as in the line in force, while their order is that of the folded
    // names, because the map is sorted by those.
    std::vector<std::pair<std::wstring, DWORD>> values; // name and dword, in folded order
};

// Each body is replayed line by line. In the first case both sections name the same key, so the
// second line replaces the first and the result is one value, spelled "X", with 2. Where a key is
// made again after its deletion, "x" does not come back and only "y" remains.
const ImportCase kImportCases[] = {
    {.why = "a later line overrides an earlier one, names compare without case",
     .body = "[HKEY_CURRENT_USER\\A]\n\"x\"=dword:1\n[hkey_current_user\\a]\n\"X\"=dword:2\n",
     .key = L"a",
     .exists = true,
     .values = {{L"X", 2}}},
    {.why = "\"name\"=- deletes the value",
     .body = "[HKEY_CURRENT_USER\\A]\n\"x\"=dword:1\n\"y\"=dword:2\n\"x\"=-\n",
     .key = L"A",
     .exists = true,
     .values = {{L"y", 2}}},
    {.why = "[-key] deletes the key and its values",
     .body = "[HKEY_CURRENT_USER\\A]\n\"x\"=dword:1\n[-HKEY_CURRENT_USER\\A]\n",
     .key = L"A",
     .exists = false,
     .values = {}},
    {.why = "deleting a parent deletes its subkeys",
     .body = "[HKEY_CURRENT_USER\\A\\B]\n\"x\"=dword:1\n[-HKEY_CURRENT_USER\\A]\n",
     .key = L"A\\B",
     .exists = false,
     .values = {}},
    {.why = "deleting a subkey keeps its parent",
     .body = "[HKEY_CURRENT_USER\\A\\B]\n[-HKEY_CURRENT_USER\\A\\B]\n",
     .key = L"A",
     .exists = true,
     .values = {}},
    {.why = "a key made again after its deletion starts empty",
     .body = "[HKEY_CURRENT_USER\\A]\n\"x\"=dword:1\n[-HKEY_CURRENT_USER\\A]\n[HKEY_CURRENT_"
             "USER\\A]\n\"y\"=dword:2\n",
     .key = L"A",
     .exists = true,
     .values = {{L"y", 2}}},
    {.why = "values after [-key] belong to no key",
     .body =
         "[HKEY_CURRENT_USER\\A]\n[-HKEY_CURRENT_USER\\A]\n\"x\"=dword:1\n[HKEY_CURRENT_USER\\A]\n",
     .key = L"A",
     .exists = true,
     .values = {}},
    {.why = "a key line makes every key above it",
     .body = "[HKEY_CURRENT_USER\\A\\B\\C]\n",
     .key = L"A\\B",
     .exists = true,
     .values = {}},
    {.why = "keys of other roots are not this hive's",
     .body = "[HKEY_LOCAL_MACHINE\\A]\n\"x\"=dword:1\n",
     .key = L"A",
     .exists = false,
     .values = {}},
    {.why = "the root holds the values of its own line",
     .body = "[HKEY_CURRENT_USER]\n\"x\"=dword:1\n",
     .key = L"",
     .exists = true,
     .values = {{L"x", 1}}},
    {.why = "a key name is not a prefix of another",
     .body = "[HKEY_CURRENT_USER\\AB]\n",
     .key = L"A",
     .exists = false,
     .values = {}},
};

TEST(RegFileDocument, ReadsKeysAsARegistryImportDoes)
{
    for (const ImportCase& c : kImportCases)
    {
        const RegFileDocument document(kHead + c.body);
        EXPECT_TRUE(!document.isDamaged()) << c.why;
        const auto key = document.key(c.key);
        ASSERT_EQ(key.has_value(), c.exists) << c.why;
        if (!key)
            continue;
        std::vector<std::pair<std::wstring, DWORD>> values;
        // Compares only the lowest byte of the data, so the numbers in the table must stay below
        // 256.
        for (const auto& [folded, value] : *key)
            values.emplace_back(value.name, value.value.data[0]);
        EXPECT_EQ(values, c.values) << c.why;
    }
}

struct EditCase
{
    const char* why;
    // The whole file before the edit; it must read without faults, or the test stops at this case.
    std::string before;
    // Set in the key Software\App, which is the same for all cases.
    std::vector<RegFileNamedValue> values;
    // The whole file expected, so a change to any other line fails the case too.
    std::string after;
};

// In the first case the key has two sections. "Name" is rewritten in the second, where its value
// in force stands, and the overridden line in the first keeps "first". "Blob" is rewritten in the
// first section, its two lines becoming one. "New" follows the last value of the second section,
// ahead of the trailing comment. In the case with "x"=- the new line must come after the deletion,
// or it would have no effect.
const EditCase kEditCases[] = {
    {.why = "values are rewritten where the line in force stands; new ones follow the last "
            "section's values",
     .before = "Windows Registry Editor Version 5.00\n"
               "\n"
               "; my settings\n"
               "[HKEY_LOCAL_MACHINE\\Software\\Other]\n"
               "\"Keep\"=\"me\"\n"
               "\n"
               "[HKEY_CURRENT_USER\\Software\\App]\n"
               "\"Old\"=dword:1\n"
               "\"Name\"=\"first\"\n"
               "\"Blob\"=hex:01,02,\\\n"
               "  03\n"
               "; end of App\n"
               "\n"
               "[hkey_current_user\\software\\app]\n"
               "  \"name\"  =  \"second\"\n"
               "; trailing comment\n",
     .values = {{L"Name", text(L"third")}, {L"New", dword(5)}, {L"Blob", raw(REG_BINARY, {4})}},
     .after = "Windows Registry Editor Version 5.00\n"
              "\n"
              "; my settings\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Other]\n"
              "\"Keep\"=\"me\"\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\App]\n"
              "\"Old\"=dword:1\n"
              "\"Name\"=\"first\"\n"
              "\"Blob\"=hex:04\n"
              "; end of App\n"
              "\n"
              "[hkey_current_user\\software\\app]\n"
              "\"Name\"=\"third\"\n"
              "\"New\"=dword:00000005\n"
              "; trailing comment\n"},
    {.why = "a missing key gets a section at the end; CRLF kept; a last line without end gets one",
     .before =
         "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Other]\r\n\"x\"=\"1\"",
     .values = {{L"y", text(L"2")}},
     .after = "Windows Registry Editor Version "
              "5.00\r\n\r\n[HKEY_CURRENT_USER\\Other]\r\n\"x\"=\"1\"\r\n\r\n"
              "[HKEY_CURRENT_USER\\Software\\App]\r\n\"y\"=\"2\"\r\n"},
    {.why = "a section deleted later is not written into",
     .before = kHead +
               "[HKEY_CURRENT_USER\\Software\\App]\n\"x\"=\"1\"\n[-HKEY_CURRENT_USER\\Software]\n",
     .values = {{L"x", text(L"2")}},
     .after = kHead +
              "[HKEY_CURRENT_USER\\Software\\App]\n\"x\"=\"1\"\n[-HKEY_CURRENT_USER\\Software]\n\n"
              "[HKEY_CURRENT_USER\\Software\\App]\n\"x\"=\"2\"\n"},
    {.why = "a value deleted in the section is set after the deletion",
     .before = kHead + "[HKEY_CURRENT_USER\\Software\\App]\n\"x\"=\"1\"\n\"x\"=-\n\n",
     .values = {{L"x", text(L"2")}},
     .after = kHead + "[HKEY_CURRENT_USER\\Software\\App]\n\"x\"=\"1\"\n\"x\"=-\n\"x\"=\"2\"\n\n"},
    {.why = "an empty file becomes a whole export; the last write of a name wins",
     .before = "",
     .values = {{L"x", text(L"1")}, {L"X", text(L"2")}},
     .after = kHead + "[HKEY_CURRENT_USER\\Software\\App]\n\"X\"=\"2\"\n"},
    {.why = "a UTF-8 signature is kept; a key with no values of its own gets its section",
     .before = "\xEF\xBB\xBF" + kHead + "[HKEY_CURRENT_USER\\Software\\App\\Sub]\n",
     .values = {{L"x", dword(1)}},
     .after = "\xEF\xBB\xBF" + kHead +
              "[HKEY_CURRENT_USER\\Software\\App\\Sub]\n\n"
              "[HKEY_CURRENT_USER\\Software\\App]\n\"x\"=dword:00000001\n"},
    {.why = "creating a key that exists changes nothing",
     .before = kHead + "[HKEY_CURRENT_USER\\Software\\App\\Sub]\n",
     .values = {},
     .after = kHead + "[HKEY_CURRENT_USER\\Software\\App\\Sub]\n"},
};

TEST(RegFileDocument, EditsChangeOnlyTheLinesOfTheValuesWritten)
{
    for (const EditCase& c : kEditCases)
    {
        const RegFileDocument document(c.before);
        ASSERT_TRUE(!document.isDamaged()) << c.why;
        EXPECT_EQ(document.withValues(L"Software\\App", c.values), c.after) << c.why;
    }
}

struct FaultCase
{
    const char* why;
    std::string text;
    // Counted from 1, and for a value continued over several lines it is the line where the value
    // starts.
    size_t line;
    // Only a part of the message, so that its wording can change around it.
    std::string what;
};

const FaultCase kFaultCases[] = {
    {.why = "first line missing",
     .text = "[HKEY_CURRENT_USER\\A]\n",
     .line = 1,
     .what = "missing first line"},
    {.why = "value before any key",
     .text = kHead + "\"x\"=\"1\"\n",
     .line = 3,
     .what = "before the first [key]"},
    {.why = "unknown root",
     .text = kHead + "[HKCU\\A]\n",
     .line = 3,
     .what = "unknown root key \"HKCU\""},
    {.why = "a long line is quoted shortly",
     .text = kHead + "[" + std::string(5000, 'K') + "]\n",
     .line = 3,
     .what = "root key \"" + std::string(40, 'K') + "...\""},
    {.why = "no closing bracket",
     .text = kHead + "[HKEY_CURRENT_USER\\A\n",
     .line = 3,
     .what = "closing ']'"},
    {.why = "empty key part",
     .text = kHead + "[HKEY_CURRENT_USER\\A\\\\B]\n",
     .line = 3,
     .what = "empty part"},
    {.why = "root deletion",
     .text = kHead + "[-HKEY_CURRENT_USER]\n",
     .line = 3,
     .what = "root key cannot be deleted"},
    {.why = "values of a broken key line cannot be placed",
     .text = kHead + "[HKEY_CURRENT_USER\\A]\n[HKEY_CURRENT_USER\\B\n\"x\"=\"1\"\n",
     .line = 4,
     .what = "closing"},
    {.why = "bad dword",
     .text = kHead + "[HKEY_CURRENT_USER\\A]\n\"x\"=dword:1234567890\n",
     .line = 4,
     .what = "dword"},
    {.why = "bad hex byte",
     .text = kHead + "[HKEY_CURRENT_USER\\A]\n\"x\"=hex:01,1g\n",
     .line = 4,
     .what = "hex list"},
    {.why = "unterminated text",
     .text = kHead + "[HKEY_CURRENT_USER\\A]\n\"x\"=\"abc\\\"\n",
     .line = 4,
     .what = "without closing quote"},
    {.why = "text after the value",
     .text = kHead + "[HKEY_CURRENT_USER\\A]\n\"x\"=\"a\" b\n",
     .line = 4,
     .what = "after the closing quote"},
    {.why = "unknown data",
     .text = kHead + "[HKEY_CURRENT_USER\\A]\n\"x\"=qword:1\n",
     .line = 4,
     .what = "unknown kind"},
    {.why = "NUL byte",
     .text = kHead + "[HKEY_CURRENT_USER\\A]\n\"x\"=\"a\0b\"\n"s,
     .line = 4,
     .what = "NUL"},
    {.why = "not UTF-8",
     .text = kHead + "[HKEY_CURRENT_USER\\A]\n\"x\"=\"\xE9t\xE9\"\n",
     .line = 4,
     .what = "UTF-8"},
    {.why = "list continued past the end",
     .text = kHead + "[HKEY_CURRENT_USER\\A]\n\"x\"=hex:01,\\",
     .line = 4,
     .what = "past the end"},
    {.why = "a backslash cannot swallow the next value",
     .text = kHead + "[HKEY_CURRENT_USER\\A]\n\"x\"=hex:01,\\\n\"y\"=\"1\"\n",
     .line = 4,
     .what = "not part of it"},
    {.why = "stray text",
     .text = kHead + "[HKEY_CURRENT_USER\\A]\nx=1\n",
     .line = 4,
     .what = "expected [key]"},
};

TEST(RegFileDocument, NamesTheLineOfEachFault)
{
    for (const FaultCase& c : kFaultCases)
    {
        const RegFileDocument document(c.text);
        // Stops the test here, because the next lines read the first fault, which a sound document
        // does not have.
        ASSERT_TRUE(document.isDamaged()) << c.why;
        EXPECT_EQ(document.firstFault()->line, c.line) << c.why;
        EXPECT_NE(document.firstFault()->what.find(c.what), std::string::npos)
            << c.why << ": " << document.firstFault()->what;
        // Each kind of fault must also be repairable: the repaired bytes are parsed afresh and
        // must have none left.
        const RegFileDocument repaired(document.repaired());
        EXPECT_TRUE(!repaired.isDamaged()) << c.why << ":\n" << repaired.bytes();
    }
}

TEST(RegFileDocument, DamagedFileKeepsItsReadablePart)
{
    // The s suffix applies to the whole run of joined literals before the plus, which keeps the
    // bytes after the embedded NUL.
    const std::string damaged = kHead +
                                "[HKEY_CURRENT_USER\\A]\n"
                                "\"good\"=dword:1\n"
                                "garbage\n"
                                "\"bin\0ary\"=\"x\"\n"s +
                                "\"also\"=\"kept\"\n"
                                "[HKEY_CURRENT_USER\\B\n"
                                "\"lost\"=\"with its key line\"\n";
    const RegFileDocument document(damaged);
    // The stray word, the name with a NUL, the key line without its bracket, and the value below
    // that line.
    ASSERT_EQ(document.faultCount(), 4u);
    const auto key = document.key(L"A");
    ASSERT_TRUE(key);
    // "also" still counts, because an unreadable line does not end the section. "lost" must not
    // count: its key line is broken, and putting it into A would give A a value it never had.
    EXPECT_EQ(key->size(), 2u);
    // The map's keys are folded names, which are in upper case, so looking for "good" here would
    // find nothing.
    EXPECT_EQ(key->at(L"GOOD").value, dword(1));
    EXPECT_EQ(key->at(L"ALSO").value, text(L"kept"));
    EXPECT_EQ(document.bytes(), damaged);

    // Readable lines stay, unreadable text becomes comments, what is not text goes (it is kept
    // aside with the damaged file).
    EXPECT_EQ(document.repaired(), kHead + "[HKEY_CURRENT_USER\\A]\n"
                                           "\"good\"=dword:1\n"
                                           ";garbage\n"
                                           "\"also\"=\"kept\"\n"
                                           ";[HKEY_CURRENT_USER\\B\n"
                                           ";\"lost\"=\"with its key line\"\n");
}

// A small file holding every kind of line; its prefixes and corruptions must read without harm.
const std::string kSample =
    "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
    "\r\n"
    "; comment\r\n"
    "[HKEY_CURRENT_USER\\Software\\App]\r\n"
    "@=\"dé\\\\fault\"\r\n"
    "\"Text\"=\"a \\\"quoted\\\" word\"\r\n"
    "\"Count\"=dword:0000002a\r\n"
    "\"Path\"=hex(2):25,00,41,00,25,00,00,00\r\n"
    "\"List\"=hex(7):61,00,00,00,62,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,\\\r\n"
    "  00,00,00,00\r\n"
    "\"Gone\"=-\r\n"
    "[-HKEY_CURRENT_USER\\Software\\App\\Old]\r\n"
    "[HKEY_LOCAL_MACHINE\\X]\r\n"
    "\"Q\"=hex(b):01,00,00,00,00,00,00,00\r\n";

// Takes any bytes through the whole chain: read, repair, read again, set a value, read once more.
// "Count" may by then be present, deleted or without its key, and setting it must work in each
// case. A failed ASSERT leaves only this function, so the calling loops go on with their next
// input.
void expectReadsWithoutHarm(const std::string& bytes)
{
    const RegFileDocument document(bytes);
    (void)document.key(L"Software\\App");
    const RegFileDocument repaired(document.repaired());
    ASSERT_TRUE(!repaired.isDamaged()) << repaired.firstFault()->what << " in:\n"
                                       << repaired.bytes();
    const RegFileDocument saved(repaired.withValues(L"Software\\App", {{L"Count", dword(7)}}));
    ASSERT_TRUE(!saved.isDamaged()) << saved.bytes();
    ASSERT_TRUE(saved.key(L"Software\\App"));
    EXPECT_EQ(saved.key(L"Software\\App")->at(L"COUNT").value, dword(7));
}

TEST(RegFileDocument, EveryTruncatedPrefixReadsWithoutHarm)
{
    // Makes sure the sample itself is sound; otherwise the prefixes would test damage that was
    // there from the start.
    ASSERT_TRUE(!RegFileDocument(kSample).isDamaged());
    // Runs from the empty file to the whole sample, so cuts also fall inside the byte order mark,
    // between CR and LF, within a two-byte character and in a continued list.
    for (size_t size = 0; size <= kSample.size(); ++size)
    {
        SCOPED_TRACE(size);
        expectReadsWithoutHarm(kSample.substr(0, size));
    }
}

TEST(RegFileDocument, CorruptedBytesReadWithoutHarm)
{
    // The state must not start at 0, because xorshift would then return 0 for ever.
    std::uint32_t state = 12345; // xorshift: the same corruptions on every run
    auto next = [&state]
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    // An array of single characters, not a string, so its size is exactly the number of choices,
    // with the NUL as one of them and no terminator added.
    constexpr char kTricky[] = {'\\', '"', '[', ']', '\n', '\r',   ',',
                                '=',  '-', '@', ';', '\0', '\xC3', '\xFF'};
    for (int round = 0; round < 1000; ++round)
    {
        std::string bytes = kSample;
        // The number of changes, 1 to 4, is drawn once at the start of the loop.
        for (int change = 0, count = 1 + static_cast<int>(next() % 4); change < count; ++change)
        {
            const size_t at = next() % bytes.size();
            // Picks either a character that has a meaning in the format or an arbitrary byte.
            // Bytes are replaced, never inserted or removed, so the length stays that of the
            // sample.
            bytes[at] = next() % 2 ? kTricky[next() % sizeof kTricky] : static_cast<char>(next());
        }
        SCOPED_TRACE(round);
        expectReadsWithoutHarm(bytes);
    }
}
// Files made of the smallest lines of each kind: reading them must stay linear and small (an
// entry per blank line would cost gigabytes at the size limit).
TEST(RegFileDocument, FilesOfTinyLinesReadWithoutHarm)
{
    const std::string key = kHead + "[HKEY_CURRENT_USER\\A]\n";
    // Repeats the line while the result still fits, so the file ends on a whole line and never
    // exceeds the given size, provided the start does not.
    auto filled = [](std::string start, std::string_view line, size_t size)
    {
        while (start.size() + line.size() <= size)
            start += line;
        return start;
    };
    constexpr size_t kSize = 64 << 10;
    // Blank lines, stray text with blank lines between, deletions of the default value, repeated
    // key lines, one very long hex list on a single line, and lone backslashes that could be taken
    // for continuations.
    const std::string files[] = {
        filled(kHead, "\n", kSize),
        filled(key, "x\n\n", kSize),
        filled(key, "@=-\n", kSize),
        filled(key, "[HKEY_CURRENT_USER\\A\\B]\n", kSize),
        filled(key + "\"N\"=hex:", "0,", kSize),
        filled(key, "\\\n", kSize),
    };
    for (const std::string& file : files)
    {
        const RegFileDocument document(file);
        // The first file has no key line at all, so A is expected only in files that contain one.
        EXPECT_TRUE(document.key(L"A") || file.find("[HKEY") == std::string::npos);
        EXPECT_FALSE(RegFileDocument(document.repaired()).isDamaged());
    }
}

TEST(RegFileDocument, RepairNeverGrowsAFileBeyondTheLimit)
{
    // 1024 bytes with its line break, and unreadable because it is neither a key nor a value.
    const std::string line = std::string(1023, 'x') + "\n";
    std::string damaged = kHead;
    // Stops less than 1024 bytes below the limit. Each line would need one more byte as a comment,
    // which does not fit once there are more lines than bytes to spare.
    while (damaged.size() + line.size() <= kRegFileMaxBytes)
        damaged += line;
    const RegFileDocument document(damaged);
    ASSERT_TRUE(document.isDamaged());
    const RegFileDocument repaired(document.repaired());
    EXPECT_FALSE(repaired.isDamaged()) << "commenting every line would exceed the limit";
    // With no room for comments every unreadable line is dropped, and only the header and its
    // blank line remain.
    EXPECT_EQ(repaired.bytes(), kHead);
    // One more line passes the limit, since the loop above stopped exactly because it no longer
    // fitted.
    EXPECT_TRUE(RegFileDocument(damaged + line).isDamaged()) << "over the limit";
}
} // namespace
