#include "host/rx/AcRxClass.h"
#include "host/rx/AcRxDictionary.h"
#include "host/rx/AcRxDynamicLinker.h"

namespace
{
// Builds the registry the host has before any module loads: the three entries, and the
// descriptors of the host's own run-time classes.
AcRxDictionary* buildSystemRegistry()
{
    auto* registry = new AcRxDictionary;
    auto* classes = new AcRxDictionary;
    registry->atPut(ACRX_CLASS_DICTIONARY, classes);
    registry->atPut(ACRX_SERVICE_DICTIONARY, new AcRxDictionary);
    registry->atPut(ACRX_DYNAMIC_LINKER, new AcRxDynamicLinker);

    struct CoreClass
    {
        const wchar_t* name;
        const wchar_t* parent;
    };
    const CoreClass coreClasses[] = {
        {L"AcRxObject", nullptr},
        {L"AcRxClass", L"AcRxObject"},
        {L"AcRxDictionary", L"AcRxObject"},
        {L"AcRxService", L"AcRxObject"},
        {L"AcRxDynamicLinker", L"AcRxObject"},
    };
    for (const CoreClass& core : coreClasses)
        classes->atPut(core.name,
                       new AcRxClass(core.name, core.parent, 0, nullptr, nullptr, nullptr));
    return registry;
}
} // namespace

AcRxDictionary* acrxSysRegistry()
{
    // Deliberately never destroyed: modules may still reach it while the process shuts down.
    static AcRxDictionary* const registry = buildSystemRegistry();
    return registry;
}

AcRxDictionary* acrxClassDictionary()
{
    return dynamic_cast<AcRxDictionary*>(acrxSysRegistry()->at(ACRX_CLASS_DICTIONARY));
}

AcRxDictionary* acrxServiceDictionary()
{
    return AcRxDictionary::cast(acrxSysRegistry()->at(ACRX_SERVICE_DICTIONARY));
}
