#pragma once
#include "host/rx/AcRxClass.h"

class AcRxObject;

// The run-time class of one of the module's classes: its descriptor in the host's class
// dictionary, made by init() and removed by uninit(), and the desc() and cast() built on it. The
// class keeps its own static descriptor pointer (`remembered`, its gpDesc) and passes it to each
// call. Only the descriptor init() made counts as the module's: a class of the same name that
// someone else registered stops the module (acrx_abort, "Class mismatch") rather than being
// adopted, and uninit() removes only the module's own.
class CModuleRxClass
{
  public:
    // `parentName` names the parent class; `factory` makes an object of the class, or is null
    // for a class that cannot be made by name. The texts must outlive the object.
    CModuleRxClass(const wchar_t* name, const wchar_t* parentName, int proxyFlags,
                   AcRxClass::Factory factory);

    // The descriptor under the class's name, or null. The remembered one is trusted only while
    // the dictionary still holds it: a class removed at unload is never handed out afterwards.
    AcRxClass* desc(AcRxClass*& remembered) const;
    // `object` as a T when its class derives from the class, else null (also for null).
    template <class T> T* cast(const AcRxObject* object, AcRxClass*& remembered) const
    {
        return isKindOf(object, remembered) ? const_cast<T*>(static_cast<const T*>(object))
                                            : nullptr;
    }
    // Registers the class; again after it is registered, nothing happens.
    void init(AcRxClass*& remembered);
    // Removes the class when the dictionary still holds the module's descriptor.
    void uninit(AcRxClass*& remembered);

  private:
    bool isKindOf(const AcRxObject* object, AcRxClass*& remembered) const;
    AcRxObject* registeredEntry() const;

    const wchar_t* m_name;
    const wchar_t* m_parentName;
    int m_proxyFlags;
    AcRxClass::Factory m_factory;
    AcRxClass* m_registeredHere = nullptr;
};
