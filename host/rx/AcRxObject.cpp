/*
 * Default behaviour of run-time class objects: the virtual isA() supplies the descriptor, and kind
 * tests, protocol lookup and cloning go through it. When isA() gives null, they answer false or
 * null.
 */
#include "host/rx/AcRxObject.h"

#include "host/rx/AcRxClass.h"
#include "host/rx/AcRxClassCache.h"
#include "host/rx/AcRxDictionary.h"

AcRxClass* AcRxObject::desc()
{
    static AcRxClassCache cache;
    return cache.find(L"AcRxObject", acrxFindClass);
}

AcRxClass* AcRxObject::isA() const
{
    return AcRxObject::desc();
}

bool AcRxObject::isKindOf(const AcRxClass* aClass) const
{
    const AcRxClass* mine = isA();
    return mine != nullptr && aClass != nullptr && mine->isDerivedFrom(aClass);
}

AcRxObject* AcRxObject::queryX(const AcRxClass* protocolClass) const
{
    const AcRxClass* mine = isA();
    return mine ? mine->queryX(protocolClass) : nullptr;
}

AcRxObject* AcRxObject::clone() const
{
    const AcRxClass* mine = isA();
    AcRxObject* copy = mine ? mine->create() : nullptr;
    // The new object is owned here until the copy succeeds, so a failing copyFrom must delete it.
    if (copy != nullptr && copy->copyFrom(this) != Acad::eOk)
    {
        delete copy;
        return nullptr;
    }
    return copy;
}

Acad::ErrorStatus AcRxObject::copyFrom(const AcRxObject* other)
{
    if (other == nullptr)
        return Acad::eNullObjectPointer;
    // Descriptors are compared by address, so an object of a derived class with its own descriptor
    // is refused too. Nothing is copied here; an override calls this first and then copies its own
    // fields.
    return other->isA() == isA() ? Acad::eOk : Acad::eNotApplicable;
}

bool AcRxObject::isEqualTo(const AcRxObject* other) const
{
    return other == this;
}

AcRx::Ordering AcRxObject::comparedTo(const AcRxObject* other) const
{
    return other == this ? AcRx::kEqual : AcRx::kNotOrderable;
}
