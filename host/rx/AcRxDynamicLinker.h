#pragma once
#include "host/rx/AcRxDictionary.h"
#include "host/rx/AcRxService.h"

// Loads modules and publishes services. Reached through the system registry entry "DynamicLinker".
class AcRxDynamicLinker : public AcRxObject
{
public:
    static AcRxClass* desc();
    static AcRxDynamicLinker* cast(const AcRxObject* object);
    AcRxClass* isA() const override;

    // Enters the service in the service dictionary under `name` and returns it; when the name is
    // already taken the existing service is returned and `service` is not entered.
    AcRxService* registerService(const wchar_t* name, AcRxService* service);
};

// The dynamic linker of the system registry, or null when it was taken out.
AcRxDynamicLinker* acrxDynamicLinkerObject();
#define acrxDynamicLinker acrxDynamicLinkerObject()
