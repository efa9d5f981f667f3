#include "host/rx/AcRxDynamicLinker.h"

#include "host/rx/AcRxClass.h"
#include "host/rx/AcRxClassCache.h"

AcRxClass* AcRxDynamicLinker::desc()
{
    static AcRxClassCache cache;
    return cache.find(L"AcRxDynamicLinker", acrxFindClass);
}

AcRxDynamicLinker* AcRxDynamicLinker::cast(const AcRxObject* object)
{
    return object && object->isKindOf(desc())
               ? const_cast<AcRxDynamicLinker*>(static_cast<const AcRxDynamicLinker*>(object))
               : nullptr;
}

AcRxClass* AcRxDynamicLinker::isA() const { return AcRxDynamicLinker::desc(); }

AcRxService* AcRxDynamicLinker::registerService(const wchar_t* name, AcRxService* service)
{
    AcRxDictionary* services = acrxServiceDictionary();
    if (name == nullptr || service == nullptr || services == nullptr)
        return nullptr;
    if (AcRxObject* existing = services->at(name))
        return AcRxService::cast(existing);
    services->atPut(name, service);
    return service;
}

AcRxDynamicLinker* acrxDynamicLinkerObject()
{
    return AcRxDynamicLinker::cast(acrxSysRegistry()->at(ACRX_DYNAMIC_LINKER));
}
