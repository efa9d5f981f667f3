#include "host/rx/AcRxClass.h"

#include <algorithm>

#include "host/rx/AcRxClassCache.h"
#include "host/rx/AcRxDictionary.h"

namespace
{
std::wstring textOrEmpty(const wchar_t* text) { return text ? std::wstring(text) : std::wstring(); }

} // namespace

AcRxClass::AcRxClass(const wchar_t* name, const wchar_t* parentName, int proxyFlags, Factory factory,
                     const wchar_t* dxfName, const wchar_t* appName)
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

AcRxClass* AcRxClass::isA() const { return AcRxClass::desc(); }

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
    if (!m_ancestorsKnown || m_ancestorsChangeCount != AcRxDictionary::changeCount())
        collectAncestors();
    for (const AcRxClass* ancestor : m_ancestors)
        if (ancestor == other)
            return true;
    return false;
}

void AcRxClass::collectAncestors() const
{
    m_ancestors.clear();
    // Bounded walk: a hierarchy that names itself as its own ancestor cannot loop forever. A
    // class met again closes a cycle; the classes after it are those already listed.
    const AcRxClass* step = myParent();
    for (int depth = 1; step != nullptr && depth < 1000; ++depth)
    {
        if (step == this ||
            std::find(m_ancestors.begin(), m_ancestors.end(), step) != m_ancestors.end())
            break;
        m_ancestors.push_back(step);
        step = step->myParent();
    }
    m_ancestorsChangeCount = AcRxDictionary::changeCount();
    m_ancestorsKnown = true;
}

AcRxClass* acrxFindClass(const wchar_t* name)
{
    AcRxDictionary* classes = acrxClassDictionary();
    return classes && name && *name ? AcRxClass::cast(classes->at(name)) : nullptr;
}

AcRxObject* AcRxClass::create() const { return m_factory ? m_factory() : nullptr; }

AcRxObject* AcRxClass::addX(const AcRxClass* protocolClass, AcRxObject* extension)
{
    if (protocolClass == nullptr)
        return nullptr;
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
    if (AcRxClass* existing = AcRxClass::cast(classes->at(className)))
        return existing;
    auto* created = new AcRxClass(className, parentClassName, proxyFlags, factory, dxfName, appName);
    classes->atPut(className, created);
    return created;
}

void deleteAcRxClass(AcRxClass* aClass)
{
    if (aClass == nullptr)
        return;
    AcRxDictionary* classes = acrxClassDictionary();
    if (classes && classes->at(aClass->name()) == aClass)
        classes->remove(aClass->name());
    delete aClass;
}

void acrxBuildClassHierarchy()
{
    if (AcRxDictionary* classes = acrxClassDictionary())
        classes->forEach([](const std::wstring&, AcRxObject* entry) {
            if (AcRxClass* aClass = AcRxClass::cast(entry))
                aClass->myParent();
        });
}
