#include "host/win/CaseFold.h"

#include <cwctype>
#include <locale.h>

namespace
{
// The module sets the C run-time's locale to suit number formatting; names must fold the same
// whatever it chose, so a locale of our own decides.
locale_t foldingLocale()
{
    static const locale_t locale =
        newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}
} // namespace

wchar_t hostFoldCase(wchar_t c)
{
    if (c < 0x80)
        return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
    const locale_t locale = foldingLocale();
    return locale ? static_cast<wchar_t>(towupper_l(static_cast<wint_t>(c), locale)) : c;
}
