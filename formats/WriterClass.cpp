/*
 * Keeps a class descriptor in step with the host's class dictionary. rxInit registers the class
 * and rxUninit removes it; in between, desc and isKindOf look the name up afresh on each call.
 * m_registeredHere records what this object itself registered, while m_desc is only a cache.
 */
#include "formats/WriterClass.h"

#include "host/rx/AcRxClass.h"
#include "host/rx/AcRxDictionary.h"
#include "host/rx/acrxAbort.h"

AcRxObject* WriterClass::registeredEntry() const
{
    AcRxDictionary* classes = acrxClassDictionary();
    return classes != nullptr ? classes->at(m_name) : nullptr;
}

AcRxClass* WriterClass::desc()
{
    // A class removed at unload must not be handed out afterwards.
    AcRxObject* registered = registeredEntry();
    // The remembered pointer is compared but not followed, because its class may already be gone.
    if (m_desc == nullptr || registered != m_desc)
        m_desc = AcRxClass::cast(registered);
    return m_desc;
}

bool WriterClass::isKindOf(const AcRxObject* object)
{
    if (object == nullptr)
        return false;
    const AcRxClass* objectClass = object->isA();
    const AcRxClass* writerClass = desc();
    return objectClass != nullptr && writerClass != nullptr &&
           objectClass->isDerivedFrom(writerClass);
}

void WriterClass::rxInit()
{
    if (AcRxObject* registered = registeredEntry())
    {
        if (registered == m_registeredHere)
            return;
        acrx_abort(L"Class mismatch");
    }
    m_registeredHere = newAcRxClass(m_name, L"CstImpStreamVrml", 1, m_factory, nullptr, nullptr);
    m_desc = m_registeredHere;
}

void WriterClass::rxUninit()
{
    // An entry that someone else put under the name is left alone.
    if (m_registeredHere != nullptr && registeredEntry() == m_registeredHere)
        deleteAcRxClass(m_registeredHere);
    m_registeredHere = nullptr;
    m_desc = nullptr;
}
