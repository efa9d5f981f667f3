#include "host/win/Registry.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <set>

#include "host/win/RegFileText.h"
#include "host/win/RegistryFileHive.h"

// An open key: a snapshot of its values taken when it was opened, plus the values written through
// it since; those pending values are saved to the file when the key is flushed or closed.
struct HKEY__
{
    std::string file;  // the registry file the key belongs to
    std::wstring path; // below HKEY_CURRENT_USER, as the caller spelled it
    REGSAM access = 0;
    RegFileKeyValues values;
    std::vector<RegFileNamedValue> pending;
};

const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(0x80000001);

namespace
{
constexpr REGSAM kWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY;
// Windows takes larger values, but a settings hive has no use for them and the file stays readable.
constexpr DWORD kMaxValueBytes = 1u << 20;

// The host calls the registry from its main thread, but nothing stops a second thread.
std::mutex& registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::set<HKEY>& openKeys()
{
    static std::set<HKEY> keys;
    return keys;
}

bool isOpen(HKEY key)
{
    return key != nullptr && openKeys().count(key) != 0;
}

// Key names become lines of the file: they must be text that reads back as written, without
// empty parts, within the lengths Windows allows.
bool isValidKeyPath(std::wstring_view path)
{
    if (path.size() > kRegMaxKeyPathChars || !isQuotableRegText(path))
        return false;
    size_t partStart = 0;
    for (size_t at = 0; at <= path.size(); ++at)
    {
        if (at < path.size() && path[at] != L'\\')
            continue;
        if (at == partStart || at - partStart > kRegMaxKeyPartChars)
            return false;
        partStart = at + 1;
    }
    return true;
}

struct KeyPlace
{
    std::string file;
    std::wstring path;
};

// Where `subKey` below `parent` lives; a null or empty `subKey` names the parent itself. A key
// opened below another key stays in that key's file.
LONG resolveKey(HKEY parent, const wchar_t* subKey, KeyPlace& place)
{
    if (parent == HKEY_CURRENT_USER)
        place = KeyPlace{RegistryFileStore::pathFromEnvironment(), std::wstring()};
    else if (isOpen(parent))
        place = KeyPlace{parent->file, parent->path};
    else
        return ERROR_INVALID_HANDLE;
    std::wstring_view sub = subKey ? std::wstring_view(subKey) : std::wstring_view();
    if (!sub.empty() && sub.back() == L'\\')
        sub.remove_suffix(1); // Windows accepts one trailing backslash
    if (sub.empty())
        return ERROR_SUCCESS;
    place.path = place.path.empty() ? std::wstring(sub) : place.path + L"\\" + std::wstring(sub);
    return isValidKeyPath(place.path) ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
}

HKEY openHandle(KeyPlace place, REGSAM access, RegFileKeyValues values)
{
    HKEY key =
        new HKEY__{std::move(place.file), std::move(place.path), access, std::move(values), {}};
    openKeys().insert(key);
    return key;
}

bool isValidValueName(std::wstring_view name)
{
    return name.size() <= kRegMaxValueNameChars && isQuotableRegText(name);
}

LONG flushPending(HKEY key)
{
    if (key->pending.empty())
        return ERROR_SUCCESS;
    const LONG status = RegistryFileHive(key->file).save(key->path, key->pending);
    if (status == ERROR_SUCCESS)
        key->pending.clear();
    return status;
}

LONG flushKey(HKEY key)
{
    if (key == HKEY_CURRENT_USER)
        return ERROR_SUCCESS;
    if (!isOpen(key))
        return ERROR_INVALID_HANDLE;
    return flushPending(key);
}

LONG closeKey(HKEY key)
{
    if (key == HKEY_CURRENT_USER)
        return ERROR_SUCCESS;
    if (!isOpen(key))
        return ERROR_INVALID_HANDLE;
    // Released whatever the flush does, even when it throws.
    const std::unique_ptr<HKEY__> owned(key);
    openKeys().erase(key);
    return flushPending(owned.get());
}

LONG openKey(HKEY parent, const wchar_t* subKey, REGSAM access, HKEY* result)
{
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    KeyPlace place;
    if (const LONG status = resolveKey(parent, subKey, place); status != ERROR_SUCCESS)
        return status;
    const RegistryFileHive hive(place.file);
    std::optional<RegFileKeyValues> values = hive.load().key(place.path);
    if (!values)
        return ERROR_FILE_NOT_FOUND;
    // Write access is checked when the key is opened, as Windows checks a key's permissions.
    if ((access & kWriteRights) != 0)
        if (const LONG status = hive.checkWritable(); status != ERROR_SUCCESS)
            return status;
    *result = openHandle(std::move(place), access, std::move(*values));
    return ERROR_SUCCESS;
}

LONG createKey(HKEY parent, const wchar_t* subKey, REGSAM access, HKEY* result, DWORD* disposition)
{
    if (result == nullptr || subKey == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    KeyPlace place;
    if (const LONG status = resolveKey(parent, subKey, place); status != ERROR_SUCCESS)
        return status;
    const RegistryFileHive hive(place.file);
    std::optional<RegFileKeyValues> values = hive.load().key(place.path);
    DWORD outcome = REG_OPENED_EXISTING_KEY;
    if (!values)
    {
        // The key line reaches the file at once, so that the key exists for every later opening.
        if (const LONG status = hive.save(place.path, {}); status != ERROR_SUCCESS)
            return status;
        values.emplace();
        outcome = REG_CREATED_NEW_KEY;
    }
    else if ((access & kWriteRights) != 0)
    {
        if (const LONG status = hive.checkWritable(); status != ERROR_SUCCESS)
            return status;
    }
    if (disposition != nullptr)
        *disposition = outcome;
    *result = openHandle(std::move(place), access, std::move(*values));
    return ERROR_SUCCESS;
}

LONG queryValue(HKEY key, const wchar_t* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                DWORD* dataSize)
{
    if (key == HKEY_CURRENT_USER)
    {
        HKEY root = nullptr;
        if (const LONG status = openKey(HKEY_CURRENT_USER, nullptr, KEY_QUERY_VALUE, &root);
            status != ERROR_SUCCESS)
            return status;
        const LONG status = queryValue(root, valueName, reserved, type, data, dataSize);
        closeKey(root);
        return status;
    }
    if (!isOpen(key))
        return ERROR_INVALID_HANDLE;
    if (reserved != nullptr || (data != nullptr && dataSize == nullptr))
        return ERROR_INVALID_PARAMETER;
    if ((key->access & KEY_QUERY_VALUE) == 0)
        return ERROR_ACCESS_DENIED;
    const auto found = key->values.find(foldRegName(valueName ? valueName : L""));
    if (found == key->values.end())
        return ERROR_FILE_NOT_FOUND;
    const RegFileValue& value = found->second.value;
    if (type != nullptr)
        *type = value.type;
    const auto size = static_cast<DWORD>(value.data.size());
    if (dataSize == nullptr)
        return ERROR_SUCCESS;
    if (data != nullptr && *dataSize < size)
    {
        *dataSize = size;
        return ERROR_MORE_DATA;
    }
    if (data != nullptr && size != 0)
        std::memcpy(data, value.data.data(), size);
    *dataSize = size;
    return ERROR_SUCCESS;
}

LONG setValue(HKEY key, const wchar_t* valueName, DWORD type, const BYTE* data, DWORD dataSize)
{
    if (key == HKEY_CURRENT_USER)
    {
        HKEY root = nullptr;
        if (const LONG status = openKey(HKEY_CURRENT_USER, nullptr, KEY_SET_VALUE, &root);
            status != ERROR_SUCCESS)
            return status;
        const LONG status = setValue(root, valueName, type, data, dataSize);
        const LONG closed = closeKey(root);
        return status != ERROR_SUCCESS ? status : closed;
    }
    if (!isOpen(key))
        return ERROR_INVALID_HANDLE;
    if ((key->access & KEY_SET_VALUE) == 0)
        return ERROR_ACCESS_DENIED;
    const std::wstring name = valueName ? valueName : L"";
    if ((data == nullptr && dataSize != 0) || dataSize > kMaxValueBytes || !isValidValueName(name))
        return ERROR_INVALID_PARAMETER;
    RegFileNamedValue value{name, RegFileValue{type, std::vector<BYTE>(data, data + dataSize)}};
    key->values[foldRegName(name)] = value;
    key->pending.push_back(std::move(value));
    return ERROR_SUCCESS;
}

// Every entry point holds the registry's lock, and no exception (out of memory, say) leaves it:
// callers are C-style code that only looks at the result.
template <typename Operation> LONG guarded(Operation operation)
{
    std::lock_guard guard(registryMutex());
    try
    {
        return operation();
    }
    catch (...)
    {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}
} // namespace

LONG RegOpenKeyExW(HKEY parent, const wchar_t* subKey, DWORD, REGSAM access, HKEY* result)
{
    return guarded([&] { return openKey(parent, subKey, access, result); });
}

LONG RegCreateKeyExW(HKEY parent, const wchar_t* subKey, DWORD, wchar_t*, DWORD, REGSAM access,
                     void*, HKEY* result, DWORD* disposition)
{
    return guarded([&] { return createKey(parent, subKey, access, result, disposition); });
}

LONG RegQueryValueExW(HKEY key, const wchar_t* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* dataSize)
{
    return guarded([&] { return queryValue(key, valueName, reserved, type, data, dataSize); });
}

LONG RegSetValueExW(HKEY key, const wchar_t* valueName, DWORD, DWORD type, const BYTE* data,
                    DWORD dataSize)
{
    return guarded([&] { return setValue(key, valueName, type, data, dataSize); });
}

LONG RegFlushKey(HKEY key)
{
    return guarded([&] { return flushKey(key); });
}

LONG RegCloseKey(HKEY key)
{
    return guarded([&] { return closeKey(key); });
}
