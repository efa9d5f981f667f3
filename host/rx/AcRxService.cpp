#include "host/rx/AcRxService.h"

#include "host/rx/AcRxClass.h"
#include "host/rx/AcRxDictionary.h"

AcRxClass* AcRxService::desc()
{
    AcRxDictionary* classes = acrxClassDictionary();
    return classes ? AcRxClass::cast(classes->at(L"AcRxService")) : nullptr;
}

AcRxService* AcRxService::cast(const AcRxObject* object)
{
    return object && object->isKindOf(desc())
               ? const_cast<AcRxService*>(static_cast<const AcRxService*>(object))
               : nullptr;
}

AcRxClass* AcRxService::isA() const { return AcRxService::desc(); }
