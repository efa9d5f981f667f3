// The run-time class of the stream: one descriptor per process, made by this library.
#include "facetor/CstStreamAcad.h"
#include "host/rx/AcRxClass.h"
#include "host/rx/AcRxDictionary.h"

namespace
{
// The descriptor this library made; null until it is registered.
AcRxClass* gpDesc = nullptr;

AcRxObject* registeredEntry()
{
    AcRxDictionary* classes = acrxClassDictionary();
    return classes ? classes->at(L"CstStreamAcad") : nullptr;
}
} // namespace

AcRxClass* CstStreamAcad::desc()
{
    if (gpDesc == nullptr || registeredEntry() != gpDesc)
        rxInit();
    return gpDesc;
}

CstStreamAcad* CstStreamAcad::cast(const AcRxObject* object)
{
    if (object == nullptr)
        return nullptr;
    const AcRxClass* objectClass = object->isA();
    if (objectClass != nullptr && objectClass->isDerivedFrom(desc()))
        return const_cast<CstStreamAcad*>(static_cast<const CstStreamAcad*>(object));
    return nullptr;
}

AcRxClass* CstStreamAcad::isA() const
{
    return desc();
}

bool CstStreamAcad::rxInit()
{
    AcRxObject* registered = registeredEntry();
    if (registered != nullptr)
    {
        // A descriptor of this name that this library did not make belongs to someone else: taking
        // it over would hand their objects our casts.
        if (registered == gpDesc)
            return true;
        gpDesc = nullptr;
        return false;
    }
    gpDesc = newAcRxClass(L"CstStreamAcad", L"AcRxObject", 0, nullptr, nullptr, nullptr);
    return gpDesc != nullptr;
}

void CstStreamAcad::rxUninit()
{
    if (gpDesc != nullptr && registeredEntry() == gpDesc)
        deleteAcRxClass(gpDesc);
    gpDesc = nullptr;
}
