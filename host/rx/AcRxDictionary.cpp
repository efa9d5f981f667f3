#include "host/rx/AcRxDictionary.h"

#include "host/rx/AcRxClass.h"
#include "host/rx/AcRxClassCache.h"

AcRxClass* AcRxDictionary::desc()
{
    static AcRxClassCache cache;
    return cache.find(L"AcRxDictionary", acrxFindClass);
}

AcRxDictionary* AcRxDictionary::cast(const AcRxObject* object)
{
    return object && object->isKindOf(desc())
               ? const_cast<AcRxDictionary*>(static_cast<const AcRxDictionary*>(object))
               : nullptr;
}

AcRxClass* AcRxDictionary::isA() const
{
    return AcRxDictionary::desc();
}

AcRxObject* AcRxDictionary::at(const wchar_t* key) const
{
    if (key == nullptr)
        return nullptr;
    // The map's transparent comparison accepts a view, which saves building a std::wstring for
    // each search.
    auto found = m_entries.find(std::wstring_view(key));
    return found == m_entries.end() ? nullptr : found->second;
}

AcRxObject* AcRxDictionary::atPut(const wchar_t* key, AcRxObject* object)
{
    if (key == nullptr)
        return nullptr;
    s_changeCount.fetch_add(1, std::memory_order_release);
    AcRxObject*& slot = m_entries[key];
    AcRxObject* previous = slot;
    slot = object;
    return previous;
}

AcRxObject* AcRxDictionary::remove(const wchar_t* key)
{
    if (key == nullptr)
        return nullptr;
    auto found = m_entries.find(std::wstring_view(key));
    if (found == m_entries.end())
        return nullptr;
    AcRxObject* object = found->second;
    m_entries.erase(found);
    s_changeCount.fetch_add(1, std::memory_order_release);
    return object;
}

bool AcRxDictionary::has(const wchar_t* key) const
{
    // A name stored with a null object counts as absent.
    return at(key) != nullptr;
}
