/*
 * Decides whether a text fits a wildcard pattern. acutWcMatchEx splits the pattern at its commas,
 * and each alternative loses its leading tilde, is turned into tokens and is walked against the
 * whole text; the first one that fits ends the search. Splitting and tokenizing both ask classEnd
 * where a bracket class ends, so they agree on which commas and special characters are inside it.
 */
#include "host/db/acutWcMatch.h"

#include <cwctype>
#include <locale.h>
#include <string_view>
#include <utility>
#include <vector>

#include "host/db/AcDbCaseFold.h"
#include "host/db/AdsCodes.h"

namespace
{
// One element of a pattern. `literal` counts only for kLiteral, `negated` and `ranges` only for
// kClass; the defaults suit a literal, so tokenize sets just what differs.
struct Token
{
    enum Kind
    {
        kLiteral,
        kDigit,
        kLetter,
        kNonAlnum,
        kAnyOne,
        kStar,
        kClass,
    };
    Kind kind = kLiteral;
    wchar_t literal = 0;
    bool negated = false;
    std::vector<std::pair<wchar_t, wchar_t>> ranges;
};

// Letters and digits beyond ASCII count as well; the module's locale settings must not matter.
locale_t classLocale()
{
    // Created once at first use and kept for the life of the process. It is null when the system
    // lacks this locale, and isLetter then knows ASCII letters only.
    static const locale_t locale =
        newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

bool isLetter(wchar_t c)
{
    if (c < 0x80 || classLocale() == nullptr)
        return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
    return iswalpha_l(static_cast<wint_t>(c), classLocale()) != 0;
}

bool isDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// The end of a class that starts at `open` ("["), or npos when it is not closed.
std::size_t classEnd(std::wstring_view pattern, std::size_t open)
{
    std::size_t i = open + 1;
    if (i < pattern.size() && pattern[i] == L'~')
        ++i;
    // A "]" right after the opening counts as a member, so that "[]]" is possible.
    if (i < pattern.size() && pattern[i] == L']')
        ++i;
    for (; i < pattern.size(); ++i)
    {
        // Skips the escaped character, so that "[a`]]" ends at its second closing bracket.
        if (pattern[i] == L'`')
            ++i;
        else if (pattern[i] == L']')
            return i;
    }
    return std::wstring_view::npos;
}

// Takes the text between the brackets, with the tilde if there is one.
Token parseClass(std::wstring_view body)
{
    Token token;
    token.kind = Token::kClass;
    std::size_t i = 0;
    if (!body.empty() && body[0] == L'~')
    {
        token.negated = true;
        i = 1;
    }
    std::vector<wchar_t> members;
    // A single member is stored as a range with equal ends, which leaves inClass one kind of test.
    // The body "a-z" gives one range; in "a-" no character follows the dash, so a and the dash
    // become two single members.
    while (i < body.size())
    {
        wchar_t c = body[i++];
        if (c == L'`' && i < body.size())
            c = body[i++];
        // A dash between two members makes a range; at either end it stands for itself.
        if (i + 1 < body.size() && body[i] == L'-')
        {
            wchar_t high = body[i + 1];
            i += 2;
            if (high == L'`' && i < body.size())
                high = body[i++];
            token.ranges.emplace_back(c, high);
        }
        else
            token.ranges.emplace_back(c, c);
    }
    return token;
}

std::vector<Token> tokenize(std::wstring_view pattern)
{
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < pattern.size(); ++i)
    {
        Token token;
        const wchar_t c = pattern[i];
        switch (c)
        {
        case L'#':
            token.kind = Token::kDigit;
            break;
        case L'@':
            token.kind = Token::kLetter;
            break;
        case L'.':
            token.kind = Token::kNonAlnum;
            break;
        case L'?':
            token.kind = Token::kAnyOne;
            break;
        case L'*':
            token.kind = Token::kStar;
            break;
        case L'`':
            // An escape at the very end has nothing to protect and stands for itself.
            token.literal = i + 1 < pattern.size() ? pattern[++i] : L'`';
            break;
        case L'[':
        {
            const std::size_t end = classEnd(pattern, i);
            if (end == std::wstring_view::npos)
            {
                // Only the bracket becomes a literal; the characters after it are read as usual,
                // so "[a" gives two literals.
                token.literal = c;
                break;
            }
            token = parseClass(pattern.substr(i + 1, end - i - 1));
            // Stops on the closing bracket, which the loop's own step then passes.
            i = end;
            break;
        }
        default:
            token.literal = c;
            break;
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

bool inClass(const Token& token, wchar_t c, bool ignoreCase)
{
    bool found = false;
    for (const auto& [low, high] : token.ranges)
    {
        if (c >= low && c <= high)
            found = true;
        else if (ignoreCase)
        {
            // The range is tried as written first, then with the character and both ends folded. M
            // lies outside a to z as it stands, but inside once all three are folded.
            const wchar_t folded = acdbFoldCase(c);
            found = folded >= acdbFoldCase(low) && folded <= acdbFoldCase(high);
        }
        if (found)
            break;
    }
    // Negation comes after folding, so "[~abc]" also refuses A when case is ignored.
    return found != token.negated;
}

bool matchesOne(const Token& token, wchar_t c, bool ignoreCase)
{
    switch (token.kind)
    {
    case Token::kLiteral:
        return c == token.literal || (ignoreCase && acdbFoldCase(c) == acdbFoldCase(token.literal));
    case Token::kDigit:
        return isDigit(c);
    case Token::kLetter:
        return isLetter(c);
    case Token::kNonAlnum:
        return !isDigit(c) && !isLetter(c);
    case Token::kAnyOne:
        return true;
    case Token::kClass:
        return inClass(token, c, ignoreCase);
    // Not reached from matchTokens, which handles stars before it asks about a single character.
    case Token::kStar:
        return false;
    }
    return false;
}

// Single-star backtracking: on a mismatch, let the last star take one more character. Linear in
// practice and at worst the product of the two lengths; no recursion.
bool matchTokens(const std::vector<Token>& tokens, std::wstring_view text, bool ignoreCase)
{
    std::size_t t = 0, s = 0;
    std::size_t starToken = std::wstring_view::npos, starText = 0;
    while (s < text.size())
    {
        if (t < tokens.size() && tokens[t].kind == Token::kStar)
        {
            // The star starts by taking nothing. Remembering only the latest star is enough: what
            // came before it has matched as early as possible, which leaves the most text for the
            // rest.
            starToken = t++;
            starText = s;
        }
        else if (t < tokens.size() && matchesOne(tokens[t], text[s], ignoreCase))
        {
            ++t;
            ++s;
        }
        else if (starToken != std::wstring_view::npos)
        {
            // For "*ab" against "aab" the star takes nothing, the b fails on the second a, the
            // star takes the first a, and "ab" then fits.
            t = starToken + 1;
            s = ++starText;
        }
        else
            return false;
    }
    // The text is used up, so only stars may remain, as they can take nothing. An empty text comes
    // straight here.
    while (t < tokens.size() && tokens[t].kind == Token::kStar)
        ++t;
    return t == tokens.size();
}

// The alternatives of a pattern: split at commas that are neither escaped nor inside a class.
std::vector<std::wstring_view> alternatives(std::wstring_view pattern)
{
    std::vector<std::wstring_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i)
    {
        if (pattern[i] == L'`')
            ++i;
        else if (pattern[i] == L'[')
        {
            // Without a closing bracket the scan just goes on, so a later comma still splits:
            // "[a,b" gives "[a" and "b".
            const std::size_t end = classEnd(pattern, i);
            if (end != std::wstring_view::npos)
                i = end;
        }
        else if (pattern[i] == L',')
        {
            parts.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    // Added even when empty, so an empty pattern has one alternative, which fits the empty text
    // alone.
    parts.push_back(pattern.substr(start));
    return parts;
}

bool matchAlternative(std::wstring_view alternative, std::wstring_view text, bool ignoreCase)
{
    // Only the first character of an alternative negates. "~D*" refuses "Doors" because "D*"
    // matches it, while a lone "~" accepts any text that is not empty.
    const bool negated = !alternative.empty() && alternative[0] == L'~';
    if (negated)
        alternative.remove_prefix(1);
    return matchTokens(tokenize(alternative), text, ignoreCase) != negated;
}
} // namespace

int acutWcMatchEx(const wchar_t* string, const wchar_t* pattern, bool ignoreCase)
{
    if (string == nullptr || pattern == nullptr)
        return RTERROR;
    // The views point into the caller's strings and are used only during this call.
    const std::wstring_view text(string);
    for (std::wstring_view alternative : alternatives(pattern))
        if (matchAlternative(alternative, text, ignoreCase))
            return RTNORM;
    return RTERROR;
}

int acutWcMatch(const wchar_t* string, const wchar_t* pattern)
{
    return acutWcMatchEx(string, pattern, false);
}
