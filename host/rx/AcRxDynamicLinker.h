#pragma once
#include "host/rx/AcRxDictionary.h"
#include "host/rx/AcRxService.h"

#include <set>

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

    // Notes that the application `appId` works with several open drawings. False for null.
    bool registerAppMDIAware(void* appId);
    bool isAppMDIAware(const void* appId) const { return m_mdiAware.count(appId) != 0; }
    // Host-internal: forgets what was noted of an application that was unloaded.
    void forgetApplication(const void* appId);

  private:
    friend bool acrxUnlockApplication(void* appId);
    friend bool acrxApplicationIsLocked(const void* appId);
    std::set<const void*> m_mdiAware;
    std::set<const void*> m_unlocked;
};

// Lets the user unload the application `appId` (applications start locked). False for null.
bool acrxUnlockApplication(void* appId);
// Whether the application `appId` has not unlocked itself.
bool acrxApplicationIsLocked(const void* appId);

// The dynamic linker of the system registry, or null when it was taken out.
AcRxDynamicLinker* acrxDynamicLinkerObject();
#define acrxDynamicLinker acrxDynamicLinkerObject()
