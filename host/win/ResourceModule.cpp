/*
 * Looks up strings and data in the table that a library exports, by a linear search over type and
 * id. Both public lookups go through find, and LoadStringW builds on loadResourceString. Nothing
 * is cached, so the export is resolved again on each lookup.
 */
#include "host/win/ResourceModule.h"

#include <algorithm>
#include <cwchar>

#include "host/win/DynamicLibrary.h"

namespace
{
// The result points into the library's own table and is no copy, so it must not outlive the loaded
// library. With duplicate entries the first one wins.
const LumoraResource* find(HINSTANCE library, std::string_view type, int id)
{
    if (library == nullptr)
        return nullptr;
    const auto table = reinterpret_cast<LumoraResourceTableFunction>(
        GetProcAddress(library, "lumoraResourceTable"));
    if (table == nullptr)
        return nullptr;
    std::size_t count = 0;
    const LumoraResource* resources = table(&count);
    for (std::size_t i = 0; i < count; ++i)
        if (resources[i].id == id && type == resources[i].type)
            return &resources[i];
    return nullptr;
}
} // namespace

bool loadResourceString(HINSTANCE library, int id, std::wstring& text)
{
    text.clear();
    const LumoraResource* resource = find(library, "STRING", id);
    if (resource == nullptr || resource->text == nullptr)
        return false;
    text = resource->text;
    return true;
}

bool findResourceData(HINSTANCE library, std::string_view type, int id, std::string_view& bytes)
{
    const LumoraResource* resource = find(library, type, id);
    if (resource == nullptr || resource->bytes == nullptr)
        return false;
    // A view of the table's bytes, without the zero after them. On the failure above the caller's
    // view keeps its old value.
    bytes = std::string_view(resource->bytes, resource->size);
    return true;
}

int LoadStringW(HINSTANCE library, UINT id, wchar_t* buffer, int bufferMax)
{
    std::wstring text;
    if (buffer == nullptr || bufferMax <= 0 ||
        !loadResourceString(library, static_cast<int>(id), text))
        return 0;
    // One place is kept for the terminator: a text of 5 characters with bufferMax 4 copies 3 and
    // returns 3.
    const std::size_t length =
        std::min<std::size_t>(text.size(), static_cast<std::size_t>(bufferMax - 1));
    std::wmemcpy(buffer, text.c_str(), length);
    buffer[length] = L'\0';
    return static_cast<int>(length);
}
