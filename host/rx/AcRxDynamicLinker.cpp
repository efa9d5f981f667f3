/*
 * Looks up the linker's class, enters services in the shared service dictionary, and keeps two
 * sets of application ids: those noted as MDI aware and those unlocked. The free functions first
 * fetch the linker from the system registry and then, as friends, work on its private sets, so
 * unlocking and forgetApplication act on the same state.
 */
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

AcRxClass* AcRxDynamicLinker::isA() const
{
    return AcRxDynamicLinker::desc();
}

AcRxService* AcRxDynamicLinker::registerService(const wchar_t* name, AcRxService* service)
{
    AcRxDictionary* services = acrxServiceDictionary();
    if (name == nullptr || service == nullptr || services == nullptr)
        return nullptr;
    // A name held by an object that is not a service yields null, because the cast fails, and
    // `service` is still not entered.
    if (AcRxObject* existing = services->at(name))
        return AcRxService::cast(existing);
    services->atPut(name, service);
    return service;
}

AcRxDynamicLinker* acrxDynamicLinkerObject()
{
    return AcRxDynamicLinker::cast(acrxSysRegistry()->at(ACRX_DYNAMIC_LINKER));
}

bool AcRxDynamicLinker::registerAppMDIAware(void* appId)
{
    if (appId == nullptr)
        return false;
    m_mdiAware.insert(appId);
    return true;
}

void AcRxDynamicLinker::forgetApplication(const void* appId)
{
    // An application loaded later under the same id starts locked again.
    m_mdiAware.erase(appId);
    m_unlocked.erase(appId);
}

bool acrxUnlockApplication(void* appId)
{
    AcRxDynamicLinker* linker = acrxDynamicLinkerObject();
    if (appId == nullptr || linker == nullptr)
        return false;
    linker->m_unlocked.insert(appId);
    return true;
}

bool acrxApplicationIsLocked(const void* appId)
{
    const AcRxDynamicLinker* linker = acrxDynamicLinkerObject();
    // Without a linker every id counts as locked. Null does too, since acrxUnlockApplication never
    // inserts it.
    return linker == nullptr || linker->m_unlocked.count(appId) == 0;
}
