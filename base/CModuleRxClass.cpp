/*
 * Keeps one class descriptor in step with the host's class dictionary. Lookups by desc() and
 * isKindOf() go to the dictionary afresh on each call, while init() and uninit() compare the entry
 * found with m_registeredHere before they change it.
 */
#include "base/CModuleRxClass.h"

#include "host/rx/AcRxDictionary.h"
#include "host/rx/AcRxObject.h"
#include "host/rx/acrxAbort.h"

CModuleRxClass::CModuleRxClass(const wchar_t* name, const wchar_t* parentName, int proxyFlags,
                               AcRxClass::Factory factory)
    : m_name(name), m_parentName(parentName), m_proxyFlags(proxyFlags), m_factory(factory)
{
}

AcRxObject* CModuleRxClass::registeredEntry() const
{
    AcRxDictionary* classes = acrxClassDictionary();
    return classes != nullptr ? classes->at(m_name) : nullptr;
}

AcRxClass* CModuleRxClass::desc(AcRxClass*& remembered) const
{
    AcRxObject* registered = registeredEntry();
    // The cast is skipped while the entry is still the one remembered.
    if (remembered == nullptr || registered != remembered)
        remembered = AcRxClass::cast(registered);
    return remembered;
}

bool CModuleRxClass::isKindOf(const AcRxObject* object, AcRxClass*& remembered) const
{
    if (object == nullptr)
        return false;
    const AcRxClass* objectClass = object->isA();
    const AcRxClass* ownClass = desc(remembered);
    // Without an entry under the name ownClass is null, and the answer is false for any object.
    return objectClass != nullptr && ownClass != nullptr && objectClass->isDerivedFrom(ownClass);
}

void CModuleRxClass::init(AcRxClass*& remembered)
{
    if (AcRxObject* registered = registeredEntry())
    {
        // Adopting a descriptor that someone else made would give their objects this class's
        // casts; the name is theirs, so the module cannot go on.
        if (registered == m_registeredHere)
            return;
        acrx_abort(L"Class mismatch");
    }
    m_registeredHere =
        newAcRxClass(m_name, m_parentName, m_proxyFlags, m_factory, nullptr, nullptr);
    remembered = m_registeredHere;
}

void CModuleRxClass::uninit(AcRxClass*& remembered)
{
    if (m_registeredHere != nullptr && registeredEntry() == m_registeredHere)
        deleteAcRxClass(m_registeredHere);
    // Both pointers are cleared even when nothing was deleted, so a later init() starts afresh.
    m_registeredHere = nullptr;
    remembered = nullptr;
}
