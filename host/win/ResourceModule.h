#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "host/win/WinTypes.h"

// Resources of a loaded library (a resource module): its string table and data resources such as
// dialog templates and menus, found by type and number.
//
// A library that carries resources exports `lumoraResourceTable` (C linkage), which returns its
// table and sets `*count` to the number of entries. Resource modules are written as a readable
// text (res/LumoraUiRes.rc) that the build compiles into such a table.
struct LumoraResource
{
    const char* type; // "STRING", "DIALOG", "MENU", ...
    int id;
    const char* bytes;   // data resources: the file's bytes (with a zero after them)
    std::size_t size;    // their number
    const wchar_t* text; // STRING: the text
};

using LumoraResourceTableFunction = const LumoraResource* (*)(std::size_t* count);

// The string `id` of the library's table into `text`; false (text empty) when the library has no
// such string or carries no resources.
bool loadResourceString(HINSTANCE library, int id, std::wstring& text);
// The bytes of the data resource `type`/`id`; false when there is none.
bool findResourceData(HINSTANCE library, std::string_view type, int id, std::string_view& bytes);

// As the platform's LoadStringW: copies at most `bufferMax` - 1 characters of the string and a
// terminating zero, and returns the characters copied; 0 when there is no such string.
int LoadStringW(HINSTANCE library, UINT id, wchar_t* buffer, int bufferMax);
