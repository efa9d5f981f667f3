#pragma once
#include <atomic>

#include "host/rx/AcRxDictionary.h"

class AcRxClass;

// Remembers the answer of a class lookup by name until any dictionary of the run-time system
// changes, so that desc(), cast() and isKindOf() on a hot path cost a comparison instead of a
// dictionary search. Lookups may run on several threads at once while no dictionary changes (the
// DXF reader's pieces); changing the dictionaries stays the main thread's.
class AcRxClassCache
{
  public:
    using Lookup = AcRxClass* (*)(const wchar_t* name);

    AcRxClass* find(const wchar_t* name, Lookup lookup)
    {
        // Atomic fields: threads that read a drawing's pieces at once may ask the same class at
        // the same time. While the dictionaries do not change, every writer stores the same
        // answer, so a reader that sees the count sees a right class.
        const unsigned long now = AcRxDictionary::changeCount();
        if (!m_valid.load(std::memory_order_acquire) ||
            m_changeCount.load(std::memory_order_relaxed) != now)
        {
            m_class.store(lookup(name), std::memory_order_relaxed);
            m_changeCount.store(AcRxDictionary::changeCount(), std::memory_order_relaxed);
            m_valid.store(true, std::memory_order_release);
        }
        return m_class.load(std::memory_order_relaxed);
    }

  private:
    std::atomic<AcRxClass*> m_class{nullptr};
    std::atomic<unsigned long> m_changeCount{0};
    std::atomic<bool> m_valid{false};
};
