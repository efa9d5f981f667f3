/*
 * Compares names without regard to case by folding single characters, so two names match only at
 * equal length.
 */
#include "host/db/AcDbCaseFold.h"

#include "host/win/CaseFold.h"

wchar_t acdbFoldCase(wchar_t c)
{
    return hostFoldCase(c);
}

bool acdbNamesEqual(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (acdbFoldCase(a[i]) != acdbFoldCase(b[i]))
            return false;
    return true;
}
