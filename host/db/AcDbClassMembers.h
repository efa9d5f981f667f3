#pragma once
#include "host/rx/AcRxClass.h"
#include "host/rx/AcRxClassCache.h"

// The run-time class members every class of the database family has: desc() finds the class's
// descriptor in the class dictionary (entering the family's classes on first use), cast() checks an
// object's class through isA(), and isA() reports the most derived class.
#define ACDB_DECLARE_MEMBERS(CLASS_NAME)                                                           \
  public:                                                                                          \
    static AcRxClass* desc();                                                                      \
    static CLASS_NAME* cast(const AcRxObject* object);                                             \
    AcRxClass* isA() const override;

#define ACDB_DEFINE_MEMBERS(CLASS_NAME)                                                            \
    AcRxClass* CLASS_NAME::desc()                                                                  \
    {                                                                                              \
        static AcRxClassCache cache;                                                               \
        return cache.find(L"" #CLASS_NAME, acdbClassDescriptor);                                   \
    }                                                                                              \
    CLASS_NAME* CLASS_NAME::cast(const AcRxObject* object)                                         \
    {                                                                                              \
        return object && object->isKindOf(desc())                                                  \
                   ? const_cast<CLASS_NAME*>(static_cast<const CLASS_NAME*>(object))               \
                   : nullptr;                                                                      \
    }                                                                                              \
    AcRxClass* CLASS_NAME::isA() const                                                             \
    {                                                                                              \
        return CLASS_NAME::desc();                                                                 \
    }

// The descriptor registered under `className`, after entering every class of the database family
// in the class dictionary once per process. Null when the name is not registered.
AcRxClass* acdbClassDescriptor(const wchar_t* className);
