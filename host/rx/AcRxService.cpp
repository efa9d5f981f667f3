/*
 * Finds the service class's descriptor by name and uses it for checked casts: cast() gives null
 * for a null object or one whose class does not derive from AcRxService.
 */
#include "host/rx/AcRxService.h"

#include "host/rx/AcRxClass.h"
#include "host/rx/AcRxClassCache.h"
#include "host/rx/AcRxDictionary.h"

AcRxClass* AcRxService::desc()
{
    static AcRxClassCache cache;
    return cache.find(L"AcRxService", acrxFindClass);
}

AcRxService* AcRxService::cast(const AcRxObject* object)
{
    return object && object->isKindOf(desc())
               ? const_cast<AcRxService*>(static_cast<const AcRxService*>(object))
               : nullptr;
}

AcRxClass* AcRxService::isA() const
{
    return AcRxService::desc();
}
