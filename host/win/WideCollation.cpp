#include "host/win/WideCollation.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

namespace
{
// A locale of our own decides the folding beyond ASCII: the process's character locale is the
// user's (or "C", which folds nothing beyond ASCII), and names must order the same everywhere.
locale_t foldingLocale()
{
    static const locale_t locale =
        newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

wint_t foldToLower(wchar_t c)
{
    if (c < 0x80)
        return c >= L'A' && c <= L'Z' ? static_cast<wint_t>(c - L'A' + L'a')
                                      : static_cast<wint_t>(c);
    const locale_t locale = foldingLocale();
    return locale ? towlower_l(static_cast<wint_t>(c), locale) : static_cast<wint_t>(c);
}
} // namespace

int _wcsicoll(const wchar_t* a, const wchar_t* b)
{
    if (a == nullptr)
        a = L"";
    if (b == nullptr)
        b = L"";
    for (;; ++a, ++b)
    {
        const wint_t x = foldToLower(*a);
        const wint_t y = foldToLower(*b);
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
}
