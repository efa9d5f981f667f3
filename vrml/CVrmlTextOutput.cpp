#include "vrml/CVrmlTextOutput.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "host/win/WideText.h"
#include "prefs/LumoraPreferences.h"
#include "vrml/NumberFormat.h"

namespace
{
bool isAsciiDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}
bool isAsciiLetter(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// The words of the VRML grammar, which no DEF name may be.
constexpr std::string_view kKeywords[] = {"DEF",     "EXTERNPROTO", "FALSE",        "IS",   "NULL",
                                          "PROTO",   "ROUTE",       "TO",           "TRUE", "USE",
                                          "eventIn", "eventOut",    "exposedField", "field"};

// A character that stays as it is in an identifier.
bool isIdentifierCharacter(wchar_t c)
{
    return isAsciiDigit(c) || isAsciiLetter(c) || c == L'-' || c == L'_';
}

void appendIdentifierUnit(std::string& out, unsigned unit)
{
    const wchar_t c = static_cast<wchar_t>(unit);
    if (isAsciiDigit(c) || isAsciiLetter(c) || c == L'-' || c == L'_')
        out += static_cast<char>(c);
    else if (c == L' ' || c == L',' || c == L'.' || c == L';')
        out += '_';
    else
    {
        char digits[4];
        char* end = std::to_chars(digits, digits + sizeof digits, unit & 0xFF).ptr;
        out.append(digits, end);
    }
}

bool isKeyword(std::string_view word)
{
    return std::find(std::begin(kKeywords), std::end(kKeywords), word) != std::end(kKeywords);
}
// Identifiers of at most this many characters, as the host bounds its symbol names: parsers
// have limits of their own (Coin's stop near 65,000 characters and it crashes beyond), and a
// name that long helps no one.
constexpr std::size_t kMaxIdentifierLength = 255;

// Cuts the identifier that begins at `start` to kMaxIdentifierLength characters when it is
// longer: its front stays, followed by "_" and eight hexadecimal digits of a hash of the whole
// identifier, so that two long names that differ only far back stay apart and the same name
// always gives the same identifier (a USE still finds its DEF).
void boundIdentifierLength(std::string& out, std::size_t start)
{
    if (out.size() - start <= kMaxIdentifierLength)
        return;
    // FNV-1a, 64 bits, folded to 32: stable on every platform and build.
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = start; i < out.size(); ++i)
    {
        hash ^= static_cast<unsigned char>(out[i]);
        hash *= 1099511628211ull;
    }
    const auto folded = static_cast<std::uint32_t>(hash ^ (hash >> 32));
    constexpr int kSuffixDigits = 8;
    out.resize(start + kMaxIdentifierLength - kSuffixDigits - 1);
    out += '_';
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (int shift = 4 * (kSuffixDigits - 1); shift >= 0; shift -= 4)
        out += kHex[(folded >> shift) & 0xF];
}
} // namespace

CVrmlTextOutput::CVrmlTextOutput() = default;
CVrmlTextOutput::~CVrmlTextOutput() = default;

void CVrmlTextOutput::writeText(const wchar_t* text)
{
    if (text != nullptr)
        m_out.append(CVrmlLineWriter::Utf16{text});
}

void CVrmlTextOutput::writeIndent(int level)
{
    m_out.appendIndentation(level);
}

void CVrmlTextOutput::setIndentation(CVrmlLineWriter& out, int indentType, int indentSize)
{
    if (indentType == LumoraPreferences::kIndentSpaces)
        out.setIndentation(' ', indentSize);
    else if (indentType == LumoraPreferences::kIndentTabs)
        out.setIndentation('\t', indentSize);
    else
        out.setIndentation(' ', 0);
}

int CVrmlTextOutput::currentDecimalPlaces()
{
    return LumoraPreferences::getInstance()->decimalPlaces();
}

void CVrmlTextOutput::appendNumber(std::wstring& out, double value, int decimalPlaces)
{
    char buffer[kMaxFixedLength];
    const FixedText text =
        formatFixed(isWritable(value) ? value : 0.0, decimalPlaces, buffer, buffer + sizeof buffer);
    out.append(buffer, text.end); // ASCII only: widening each byte is the conversion
}

std::wstring CVrmlTextOutput::formatNumberList(const double* values, int count, int decimalPlaces)
{
    std::wstring text;
    if (values == nullptr || count <= 0)
        return text;
    text.reserve(static_cast<std::size_t>(count) * 16);
    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
            text += L' ';
        appendNumber(text, values[i], decimalPlaces);
    }
    return text;
}

void CVrmlTextOutput::makeIdentifier(std::wstring& text)
{
    std::string cleaned;
    appendIdentifier(cleaned, text);
    text.assign(cleaned.begin(), cleaned.end()); // ASCII only: widening each byte is the conversion
}

void CVrmlTextOutput::appendIdentifier(std::string& out, std::wstring_view text)
{
    if (text.empty())
        return;
    const std::size_t start = out.size();
    // Characters are judged by their UTF-16 units, as the host's wide text holds them, so that a
    // name outside the basic plane cleans to the same identifier on every platform. Letters,
    // digits, "-" and "_" (nearly every character of a drawing's names) are copied in one run.
    std::size_t i = 0;
    while (i < text.size())
    {
        std::size_t run = i;
        while (run < text.size() && isIdentifierCharacter(text[run]))
            ++run;
        if (run > i)
        {
            const std::size_t at = out.size();
            out.resize(at + (run - i));
            for (std::size_t k = i; k < run; ++k)
                out[at + (k - i)] = static_cast<char>(text[k]);
            i = run;
            continue;
        }
        const auto code = static_cast<std::uint32_t>(text[i++]);
        if (code >= 0x10000 && code <= 0x10FFFF)
        {
            appendIdentifierUnit(out, 0xD800 + ((code - 0x10000) >> 10));
            appendIdentifierUnit(out, 0xDC00 + ((code - 0x10000) & 0x3FF));
        }
        else
            appendIdentifierUnit(out, code);
    }
    // A DEF name may not begin with a digit, "+" or "-", nor be a keyword.
    const char first = out[start];
    if ((first >= '0' && first <= '9') || first == '-' || first == '+' ||
        isKeyword(std::string_view(out).substr(start)))
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(start), 'A');
    boundIdentifierLength(out, start);
}

std::wstring CVrmlTextOutput::escapeQuoted(std::wstring_view text)
{
    std::wstring escaped;
    escaped.reserve(text.size());
    for (const wchar_t c : text)
    {
        if (c == L'"' || c == L'\\')
            escaped += L'\\';
        escaped += c;
    }
    return escaped;
}

void CVrmlTextOutput::colorToRgb(int color, double& r, double& g, double& b)
{
    const auto packed = static_cast<std::uint32_t>(color);
    r = static_cast<double>(packed & 0xFF) / 255.0;
    g = static_cast<double>((packed >> 8) & 0xFF) / 255.0;
    b = static_cast<double>((packed >> 16) & 0xFF) / 255.0;
}

void CVrmlTextOutput::clearError()
{
    m_error = false;
    m_errorCode = 0;
}

void CVrmlTextOutput::recordError(DWORD code)
{
    m_error = true;
    m_errorCode = code;
}
