#include "base/CResString.h"

#include "base/StringTable.h"

CResString g_resString;

std::wstring CResString::load(int id) const
{
    const wchar_t* text = lumoraTableString(id);
    return text ? std::wstring(text) : std::wstring();
}
