/*
 * Turns one registry value into the lines of a value entry, and the text after the '=' of such an
 * entry back into a type and bytes. Writing tries the readable forms first and falls back to a hex
 * list, which can hold every type and length, so no value is refused. Parsing picks a reader by
 * how the text begins, and each reader ends in value() or fault(), so bad text comes back as a
 * result with a reason and not as an exception. The parser expects one joined line: removing the
 * trailing backslashes that wrappedHexList adds is the caller's work.
 */
#include "host/win/RegFileValue.h"

#include <optional>

#include "host/win/RegFileText.h"
#include "host/win/Registry.h"
#include "host/win/WideText.h"

namespace
{
constexpr size_t kLineWidth = 80;
constexpr char kHexDigits[] = "0123456789abcdef";

// Leading zeros are dropped until a digit is non-zero or falls within the last `minimumDigits`
// places. So 0x2a gives "2a" with a minimum of 1 and "0000002a" with 8, and zero with a minimum of
// 1 still gives "0".
std::string hexNumber(DWORD number, int minimumDigits)
{
    std::string digits;
    for (int shift = 28; shift >= 0; shift -= 4)
    {
        const int digit = static_cast<int>((number >> shift) & 0xF);
        if (digit != 0 || !digits.empty() || shift < 4 * minimumDigits)
            digits += kHexDigits[digit];
    }
    return digits;
}

std::string dataTypePrefix(DWORD type)
{
    return type == REG_BINARY ? "hex:" : "hex(" + hexNumber(type, 1) + "):";
}

// Each line keeps at least one byte, so a long name cannot make the list lose its first byte.
std::vector<std::string> wrappedHexList(std::string line, const std::vector<BYTE>& data)
{
    std::vector<std::string> lines;
    // Where the bytes of the current line begin: after the name and prefix on the first line,
    // after the indent on the others. A line no longer than this holds no byte yet and is not
    // broken.
    size_t lineStart = line.size();
    for (size_t at = 0; at < data.size(); ++at)
    {
        std::string piece = {kHexDigits[data[at] >> 4], kHexDigits[data[at] & 0xF]};
        if (at + 1 < data.size())
            piece += ',';
        // The extra 1 keeps room for the backslash. A continuation line has 2 + 25 * 3 = 77
        // characters after 25 bytes; another "xx," would need 81 with the backslash, so the line
        // breaks there.
        if (line.size() > lineStart && line.size() + piece.size() + 1 > kLineWidth)
        {
            lines.push_back(line + "\\");
            line = "  ";
            lineStart = line.size();
        }
        line += piece;
    }
    // Empty data never enters the loop, so the prefix alone, such as "hex:", is the one line
    // returned.
    lines.push_back(line);
    return lines;
}

// Only `text` is folded, by setting bit 0x20, so `prefix` must be made of characters that already
// have that bit, as lower case letters and ':' do.
bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t at = 0; at < prefix.size(); ++at)
        if ((text[at] | 0x20) != prefix[at])
            return false;
    return true;
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')
        return (c | 0x20) - 'a' + 10;
    return -1;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// 1 to `maximumDigits` hex digits and nothing else.
std::optional<DWORD> parseHexNumber(std::string_view digits, size_t maximumDigits)
{
    if (digits.empty() || digits.size() > maximumDigits)
        return std::nullopt;
    DWORD number = 0;
    for (char c : digits)
    {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        number = (number << 4) | static_cast<DWORD>(digit);
    }
    return number;
}

// The kind stays at its default, kFault, so only the reason has to be filled in.
RegFileData fault(std::string why)
{
    RegFileData data;
    data.fault = std::move(why);
    return data;
}

RegFileData value(DWORD type, std::vector<BYTE> bytes)
{
    RegFileData data;
    data.kind = RegFileData::Kind::kValue;
    data.value = RegFileValue{type, std::move(bytes)};
    return data;
}

// Reading starts at 1 because the caller has already seen the opening quote. The terminator that
// the quoted form leaves out is added again, so "" becomes two zero bytes and not empty data.
RegFileData parseString(std::string_view text)
{
    std::string content;
    for (size_t at = 1; at < text.size(); ++at)
    {
        const char c = text[at];
        if (c == '"')
        {
            if (at + 1 != text.size())
                return fault("text after the closing quote");
            return value(REG_SZ, utf16leBytes(utf8ToWide(content), true));
        }
        // Only \\ and \" are escapes; any other backslash stands for itself, as in a Windows path.
        if (c == '\\' && at + 1 < text.size() && (text[at + 1] == '\\' || text[at + 1] == '"'))
            ++at;
        content += text[at];
    }
    return fault("text without closing quote");
}

RegFileData parseDword(std::string_view digits)
{
    const std::optional<DWORD> number = parseHexNumber(digits, 8);
    if (!number)
        return fault("dword needs 1 to 8 hex digits");
    const DWORD n = *number;
    // Lowest byte first, the order formatRegFileValue reads them in: "dword:201" gives 01 02 00
    // 00.
    return value(REG_DWORD, {static_cast<BYTE>(n), static_cast<BYTE>(n >> 8),
                             static_cast<BYTE>(n >> 16), static_cast<BYTE>(n >> 24)});
}

// An empty list is valid and gives a value without bytes. An empty item between commas, as in
// "01,,02", is a fault, and one bad item discards the whole list.
RegFileData parseHexList(DWORD type, std::string_view list)
{
    std::vector<BYTE> bytes;
    bytes.reserve(list.size() / 3 + 1);
    list = trimmed(list);
    while (!list.empty())
    {
        const size_t comma = list.find(',');
        // Without a comma, `comma` is npos and substr takes all that is left, which is the last
        // byte.
        const std::string_view token = trimmed(list.substr(0, comma));
        const std::optional<DWORD> byte = parseHexNumber(token, 2);
        if (!byte)
            return fault("hex list needs bytes of 1 or 2 hex digits separated by commas");
        bytes.push_back(static_cast<BYTE>(*byte));
        // A comma at the very end is tolerated: hand-edited lists often keep one.
        list =
            comma == std::string_view::npos ? std::string_view() : trimmed(list.substr(comma + 1));
    }
    return value(type, std::move(bytes));
}

RegFileData parseHex(std::string_view text)
{
    // Drops "hex" in whatever case it was written; parseRegFileData calls this only after
    // isRegFileHexData has found it.
    text.remove_prefix(3);
    DWORD type = REG_BINARY;
    if (!text.empty() && text.front() == '(')
    {
        const size_t close = text.find(')');
        // For "(2):" the bracket closes at 2, so one digit is taken from position 1. "()" gives no
        // digits, which parseHexNumber refuses.
        const std::optional<DWORD> number = close == std::string_view::npos
                                                ? std::nullopt
                                                : parseHexNumber(text.substr(1, close - 1), 8);
        if (!number)
            return fault("hex(n) needs a type of 1 to 8 hex digits");
        type = *number;
        text.remove_prefix(close + 1);
    }
    if (text.empty() || text.front() != ':')
        return fault("hex needs a ':' before its bytes");
    return parseHexList(type, text.substr(1));
}
} // namespace

std::vector<std::string> formatRegFileValue(std::wstring_view name, const RegFileValue& value)
{
    const std::string head = name.empty() ? std::string("@=") : quoteRegText(name) + "=";
    // REG_SZ data that quotes cannot hold exactly, for example without its terminator, goes on to
    // the hex list as hex(1): and keeps its bytes.
    if (value.type == REG_SZ)
        if (const std::optional<std::wstring> text = quotableRegSzText(value.data))
            return {head + quoteRegText(*text)};
    // A REG_DWORD of another length would lose or gain bytes as dword:, so it is written as
    // hex(4): instead.
    if (value.type == REG_DWORD && value.data.size() == 4)
    {
        const DWORD n =
            static_cast<DWORD>(value.data[0]) | (static_cast<DWORD>(value.data[1]) << 8) |
            (static_cast<DWORD>(value.data[2]) << 16) | (static_cast<DWORD>(value.data[3]) << 24);
        return {head + "dword:" + hexNumber(n, 8)};
    }
    return wrappedHexList(head + dataTypePrefix(value.type), value.data);
}

RegFileData parseRegFileData(std::string_view text)
{
    if (text == "-")
    {
        RegFileData deleted;
        deleted.kind = RegFileData::Kind::kDeleted;
        return deleted;
    }
    if (!text.empty() && text.front() == '"')
        return parseString(text);
    if (startsWithNoCase(text, "dword:"))
        return parseDword(text.substr(6));
    if (isRegFileHexData(text))
        return parseHex(text);
    return fault("unknown kind of data (expected \"text\", dword:, hex: or -)");
}

bool isRegFileHexData(std::string_view text)
{
    // Tests no more than the three letters, so "hexagon" also passes and is then reported by
    // parseHex for its missing ':'.
    return startsWithNoCase(text, "hex");
}
