#pragma once
#include <atomic>
#include <map>
#include <string>

#include "host/rx/AcRxObject.h"

// A dictionary of run-time objects keyed by name (compared exactly). It does not own its entries:
// remove() hands the object back, and the destructor deletes nothing.
class AcRxDictionary : public AcRxObject
{
  public:
    static AcRxClass* desc();
    static AcRxDictionary* cast(const AcRxObject* object);
    AcRxClass* isA() const override;

    // The entry of that name, or null.
    AcRxObject* at(const wchar_t* key) const;
    // Stores the entry and returns the one it replaced (null when the name was free).
    AcRxObject* atPut(const wchar_t* key, AcRxObject* object);
    // Takes the entry out and returns it, or null when there was none.
    AcRxObject* remove(const wchar_t* key);
    bool has(const wchar_t* key) const;
    unsigned numEntries() const { return static_cast<unsigned>(m_entries.size()); }

    // Counts every change made to any dictionary since the process started: a cached lookup
    // stays right while the count stays the same.
    // Inline: every desc(), cast() and isKindOf() reads it, millions of times in a large drawing.
    // Atomic: the threads of a drawing's pieces read it while the first of them to ask for a class
    // may still be registering the host's classes.
    static unsigned long changeCount() { return s_changeCount.load(std::memory_order_acquire); }

    template <typename Visit> void forEach(Visit visit) const
    {
        for (const auto& [key, object] : m_entries)
            visit(key, object);
    }

  private:
    static inline std::atomic<unsigned long> s_changeCount{0};
    std::map<std::wstring, AcRxObject*, std::less<>> m_entries;
};

// Names of the system registry's entries.
#define ACRX_CLASS_DICTIONARY L"ClassDictionary"
#define ACRX_SERVICE_DICTIONARY L"ServiceDictionary"
#define ACRX_DYNAMIC_LINKER L"DynamicLinker"

// The process-wide system registry. It exists from the first call, already holding the class
// dictionary, the service dictionary and the dynamic linker; it is never destroyed.
AcRxDictionary* acrxSysRegistry();
// The class dictionary entry of the system registry, or null when it was taken out.
AcRxDictionary* acrxClassDictionary();
// The service dictionary entry of the system registry, or null when it was taken out.
AcRxDictionary* acrxServiceDictionary();
