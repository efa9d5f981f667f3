#pragma once
#include "host/rx/AcRxDictionary.h"

class AcRxClass;

// Remembers the answer of a class lookup by name until any dictionary of the run-time system
// changes, so that desc(), cast() and isKindOf() on a hot path cost a comparison instead of a
// dictionary search. For the host's main thread, as the rest of the run-time system.
class AcRxClassCache
{
public:
    using Lookup = AcRxClass* (*)(const wchar_t* name);

    AcRxClass* find(const wchar_t* name, Lookup lookup)
    {
        const unsigned long now = AcRxDictionary::changeCount();
        if (!m_valid || m_changeCount != now)
        {
            m_class = lookup(name);
            m_changeCount = AcRxDictionary::changeCount();
            m_valid = true;
        }
        return m_class;
    }

private:
    AcRxClass* m_class = nullptr;
    unsigned long m_changeCount = 0;
    bool m_valid = false;
};
