#pragma once
#include <atomic>
#include <map>
#include <string>

#include "host/rx/AcRxClassCache.h"
#include "host/rx/AcRxObject.h"

// Descriptor of one run-time class: its name, its parent and an optional factory.
// Descriptors live in the class dictionary of the system registry under their name.
class AcRxClass : public AcRxObject
{
  public:
    using Factory = AcRxObject* (*)();

    AcRxClass(const wchar_t* name, const wchar_t* parentName, int proxyFlags, Factory factory,
              const wchar_t* dxfName, const wchar_t* appName);

    static AcRxClass* desc();
    static AcRxClass* cast(const AcRxObject* object);
    AcRxClass* isA() const override;

    const wchar_t* name() const { return m_name.c_str(); }
    const wchar_t* dxfName() const { return m_dxfName.c_str(); }
    const wchar_t* appName() const { return m_appName.c_str(); }
    int proxyFlags() const { return m_proxyFlags; }
    const std::wstring& parentName() const { return m_parentName; }

    // The parent descriptor, resolved by name from the class dictionary; null for a root class or
    // while the parent is not registered.
    AcRxClass* myParent() const;
    // True when this class is `other` or one of its descendants.
    bool isDerivedFrom(const AcRxClass* other) const;
    // A new object from the factory, or null when the class has none.
    AcRxObject* create() const;

    // Protocol extensions: objects that add a protocol (an interface class) to this class and its
    // descendants. The class does not own them. addX returns the object it replaced, or null.
    AcRxObject* addX(const AcRxClass* protocolClass, AcRxObject* extension);
    // The extension registered on this very class, or null.
    AcRxObject* getX(const AcRxClass* protocolClass) const;
    // Takes the extension off this class and returns it, or null.
    AcRxObject* delX(const AcRxClass* protocolClass);
    // The extension of this class or of its nearest ancestor that has one, or null.
    AcRxObject* queryX(const AcRxClass* protocolClass) const;

  private:
    friend void acrxBuildClassHierarchy();
    std::wstring m_name;
    std::wstring m_parentName;
    std::wstring m_dxfName;
    std::wstring m_appName;
    int m_proxyFlags;
    Factory m_factory;
    mutable AcRxClassCache m_parentCache;
    // The classes above this one, nearest first, as myParent() finds them while the dictionaries
    // stay as they were at m_ancestorsChangeCount: a cast then looks at a short list instead of
    // asking for each parent in turn. Atomic, as the class caches are; a hierarchy deeper than
    // the list is walked each time (m_ancestorCount -1).
    bool collectAncestors() const;
    static constexpr int kKeptAncestors = 15;
    mutable std::atomic<const AcRxClass*> m_ancestors[kKeptAncestors] = {};
    mutable std::atomic<int> m_ancestorCount{0};
    mutable std::atomic<unsigned long> m_ancestorsChangeCount{0};
    mutable std::atomic<bool> m_ancestorsKnown{false};
    std::map<const AcRxClass*, AcRxObject*> m_extensions;
};

// Creates a descriptor and enters it in the class dictionary, replacing nothing: when the name is
// taken the existing descriptor is returned and the new one is not made.
AcRxClass* newAcRxClass(const wchar_t* className, const wchar_t* parentClassName,
                        int proxyFlags = 0, AcRxClass::Factory factory = nullptr,
                        const wchar_t* dxfName = nullptr, const wchar_t* appName = nullptr);

// The descriptor registered in the class dictionary under `name`, or null (also for null or empty).
AcRxClass* acrxFindClass(const wchar_t* name);

// Removes the descriptor from the class dictionary and deletes it. Null is ignored.
void deleteAcRxClass(AcRxClass* aClass);

// Links every registered descriptor to its parent; called after a batch of newAcRxClass calls.
void acrxBuildClassHierarchy();
