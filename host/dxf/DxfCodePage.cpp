/*
 * Turns the code page names drawings carry, and the digit of a multibyte escape, into names iconv
 * knows. A code page name is trimmed and upper-cased, then looked up in a table of exact names,
 * then matched by prefix and number. What nothing matches gives an empty string, which callers
 * must take as unknown.
 */
#include "host/dxf/DxfCodePage.h"

#include "host/dxf/DxfNumberParser.h"

namespace
{
struct CodePageName
{
    std::string_view dxf;
    std::string_view iconv;
};

// Code pages drawings name, beyond the ANSI_nnnn and DOSnnn families that map by number.
constexpr CodePageName kNamedCodePages[] = {
    {"ANSI_936", "GBK"}, {"ANSI_949", "CP949"},      {"ANSI_950", "CP950"}, {"ANSI_1361", "JOHAB"},
    {"DOS932", "CP932"}, {"BIG5", "CP950"},          {"GB2312", "GBK"},     {"KSC5601", "CP949"},
    {"JOHAB", "JOHAB"},  {"MACINTOSH", "MACINTOSH"}, {"ASCII", "CP1252"},   {"UTF8", "UTF-8"},
    {"UTF-8", "UTF-8"},
};

// Windows code pages: 874, 932 and 1250 to 1258 share their iconv name's number.
constexpr int kAnsiNumbers[] = {874, 932, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};
// DOS code pages iconv knows under CPnnn.
constexpr int kDosNumbers[] = {437, 737, 775, 850, 852, 855, 857, 860,
                               861, 862, 863, 864, 865, 866, 869, 874};

std::string upper(std::string_view text)
{
    std::string out(trimDxfBlanks(text));
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The number after `prefix` when the rest is all digits, else -1.
int numberAfter(std::string_view name, std::string_view prefix)
{
    // At most five digits may follow the prefix, so the sum below cannot overflow an int.
    // "ANSI_1252" is nine characters with a prefix of five, which leaves the four digits 1252.
    if (name.substr(0, prefix.size()) != prefix || name.size() == prefix.size() ||
        name.size() > prefix.size() + 5)
        return -1;
    int number = 0;
    for (char c : name.substr(prefix.size()))
    {
        if (c < '0' || c > '9')
            return -1;
        number = number * 10 + (c - '0');
    }
    return number;
}

template <std::size_t N> bool contains(const int (&numbers)[N], int number)
{
    for (int candidate : numbers)
        if (candidate == number)
            return true;
    return false;
}
} // namespace

std::string dxfCodePageCharset(std::string_view codePage)
{
    const std::string name = upper(codePage);
    // The name is already in upper case, so table entries must be too. DOS932 has to be found
    // here, as 932 is not among the DOS numbers below.
    for (const CodePageName& entry : kNamedCodePages)
        if (name == entry.dxf)
            return std::string(entry.iconv);
    // A name that does not fit gives -1, which is in neither number list.
    if (const int n = numberAfter(name, "ANSI_"); contains(kAnsiNumbers, n))
        return "CP" + std::to_string(n);
    if (const int n = numberAfter(name, "DOS"); contains(kDosNumbers, n))
        return "CP" + std::to_string(n);
    // ISO 8859 has no part 12.
    if (const int n = numberAfter(name, "ISO8859-"); n >= 1 && n <= 16 && n != 12)
        return "ISO-8859-" + std::to_string(n);
    return {};
}

std::string dxfMultiByteCharset(int n)
{
    switch (n)
    {
    case 1:
        return "CP932";
    case 2:
        return "CP950";
    case 3:
        return "CP949";
    case 4:
        return "JOHAB";
    case 5:
        return "GBK";
    default:
        return {};
    }
}
