/*
 * Implements class descriptors that find one another by name through the class dictionary.
 * newAcRxClass() enters a descriptor, acrxFindClass() looks one up, and myParent() resolves the
 * stored parent name on demand, so parent and child may be registered in either order. Derivation
 * tests and extension lookups climb these parent links. Parent and ancestor results are kept
 * together with AcRxDictionary::changeCount(), so a change to any dictionary makes them be looked
 * up again.
 */
#include "host/rx/AcRxClass.h"

#include <algorithm>

#include "host/rx/AcRxClassCache.h"
#include "host/rx/AcRxDictionary.h"

namespace
{
std::wstring textOrEmpty(const wchar_t* text)
{
    // A std::wstring must not be built from a null pointer. A null parent name becomes empty, for
    // which acrxFindClass() returns null, and so marks a root class.
    return text ? std::wstring(text) : std::wstring();
}

} // namespace

AcRxClass::AcRxClass(const wchar_t* name, const wchar_t* parentName, int proxyFlags,
                     Factory factory, const wchar_t* dxfName, const wchar_t* appName)
    : m_name(textOrEmpty(name)), m_parentName(textOrEmpty(parentName)),
      m_dxfName(textOrEmpty(dxfName)), m_appName(textOrEmpty(appName)), m_proxyFlags(proxyFlags),
      m_factory(factory)
{
}

AcRxClass* AcRxClass::desc()
{
    static AcRxClassCache cache;
    return cache.find(L"AcRxClass", acrxFindClass);
}

AcRxClass* AcRxClass::cast(const AcRxObject* object)
{
    // The descriptor of AcRxClass is itself an AcRxClass; checking through isA() here would recurse
    // while the registry is being built, so a dynamic_cast decides.
    return dynamic_cast<AcRxClass*>(const_cast<AcRxObject*>(object));
}

AcRxClass* AcRxClass::isA() const
{
    return AcRxClass::desc();
}

AcRxClass* AcRxClass::myParent() const
{
    // Looked up again whenever the dictionaries changed, so a parent registered later is found and
    // a deleted and re-created parent is not left dangling.
    return m_parentCache.find(m_parentName.c_str(), acrxFindClass);
}

bool AcRxClass::isDerivedFrom(const AcRxClass* other) const
{
    if (other == nullptr)
        return false;
    if (other == this)
        return true;
    // The acquire load pairs with the release store that ends collectAncestors(): a thread that
    // sees the flag also sees the list written before it.
    const bool known =
        m_ancestorsKnown.load(std::memory_order_acquire) &&
        m_ancestorsChangeCount.load(std::memory_order_relaxed) == AcRxDictionary::changeCount();
    // collectAncestors() returns true in every case, so it is the count of -1, for a chain too
    // long to keep, that leads to the walk below.
    if ((known || collectAncestors()) && m_ancestorCount.load(std::memory_order_relaxed) >= 0)
    {
        const int count = m_ancestorCount.load(std::memory_order_relaxed);
        for (int i = 0; i < count; ++i)
            if (m_ancestors[i].load(std::memory_order_relaxed) == other)
                return true;
        return false;
    }
    // Bounded walk: a hierarchy that names itself as its own ancestor cannot loop forever.
    const AcRxClass* step = myParent();
    for (int depth = 1; step != nullptr && depth < 1000; ++depth)
    {
        if (step == other)
            return true;
        step = step->myParent();
    }
    return false;
}

bool AcRxClass::collectAncestors() const
{
    // A class met again closes a cycle: the classes after it are those already listed.
    const AcRxClass* found[kKeptAncestors];
    int count = 0;
    const AcRxClass* step = myParent();
    for (; step != nullptr && step != this; step = step->myParent())
    {
        if (std::find(found, found + count, step) != found + count)
            break;
        // Tested before storing, so exactly 15 ancestors still fit and a sixteenth turns the count
        // into -1. The store loop below then runs zero times.
        if (count == kKeptAncestors)
        {
            count = -1;
            break;
        }
        found[count++] = step;
    }
    for (int i = 0; i < count; ++i)
        m_ancestors[i].store(found[i], std::memory_order_relaxed);
    m_ancestorCount.store(count, std::memory_order_relaxed);
    m_ancestorsChangeCount.store(AcRxDictionary::changeCount(), std::memory_order_relaxed);
    // Set last, so that the flag does not announce a list that is still being written.
    m_ancestorsKnown.store(true, std::memory_order_release);
    return true;
}

AcRxClass* acrxFindClass(const wchar_t* name)
{
    AcRxDictionary* classes = acrxClassDictionary();
    // An entry that is not a class descriptor gives null, just as a missing one does.
    return classes && name && *name ? AcRxClass::cast(classes->at(name)) : nullptr;
}

AcRxObject* AcRxClass::create() const
{
    return m_factory ? m_factory() : nullptr;
}

AcRxObject* AcRxClass::addX(const AcRxClass* protocolClass, AcRxObject* extension)
{
    if (protocolClass == nullptr)
        return nullptr;
    // Read before the map changes, because the caller gets the replaced object back. A null
    // extension removes the entry instead of storing null.
    AcRxObject* previous = getX(protocolClass);
    if (extension == nullptr)
        m_extensions.erase(protocolClass);
    else
        m_extensions[protocolClass] = extension;
    return previous;
}

AcRxObject* AcRxClass::getX(const AcRxClass* protocolClass) const
{
    auto found = m_extensions.find(protocolClass);
    return found == m_extensions.end() ? nullptr : found->second;
}

AcRxObject* AcRxClass::delX(const AcRxClass* protocolClass)
{
    AcRxObject* previous = getX(protocolClass);
    m_extensions.erase(protocolClass);
    return previous;
}

AcRxObject* AcRxClass::queryX(const AcRxClass* protocolClass) const
{
    if (protocolClass == nullptr)
        return nullptr;
    // Bounded like isDerivedFrom, for the same reason.
    const AcRxClass* step = this;
    // Starts at this class itself, so its own extension hides one registered on an ancestor.
    for (int depth = 0; step != nullptr && depth < 1000; ++depth)
    {
        if (AcRxObject* extension = step->getX(protocolClass))
            return extension;
        step = step->myParent();
    }
    return nullptr;
}

AcRxClass* newAcRxClass(const wchar_t* className, const wchar_t* parentClassName, int proxyFlags,
                        AcRxClass::Factory factory, const wchar_t* dxfName, const wchar_t* appName)
{
    AcRxDictionary* classes = acrxClassDictionary();
    if (className == nullptr || *className == L'\0' || classes == nullptr)
        return nullptr;
    // The existing descriptor comes back unchanged, even when the parent, factory or other
    // arguments differ from its own.
    if (AcRxClass* existing = AcRxClass::cast(classes->at(className)))
        return existing;
    auto* created =
        new AcRxClass(className, parentClassName, proxyFlags, factory, dxfName, appName);
    classes->atPut(className, created);
    return created;
}

void deleteAcRxClass(AcRxClass* aClass)
{
    if (aClass == nullptr)
        return;
    AcRxDictionary* classes = acrxClassDictionary();
    // The entry is removed only when it is this very object; another descriptor registered under
    // the same name stays. This must come before the delete, since it reads the name and would
    // otherwise leave a dangling entry.
    if (classes && classes->at(aClass->name()) == aClass)
        classes->remove(aClass->name());
    delete aClass;
}

void acrxBuildClassHierarchy()
{
    if (AcRxDictionary* classes = acrxClassDictionary())
        classes->forEach(
            [](const std::wstring&, AcRxObject* entry)
            {
                // Called only to fill the parent cache, so the result is dropped. The cached
                // parent holds until the next dictionary change.
                if (AcRxClass* aClass = AcRxClass::cast(entry))
                    aClass->myParent();
            });
}
