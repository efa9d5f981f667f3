#pragma once
#include "host/rx/AcadStatus.h"

class AcRxClass;

// Root of every object that takes part in the run-time class system.
// A class registers an AcRxClass descriptor under its own name; isA() reports the descriptor of the
// object's most derived class, so that cast() and isKindOf() work across module boundaries.
class AcRxObject
{
  public:
    virtual ~AcRxObject() = default;

    // The descriptor of AcRxObject itself; registered when the system registry is first used.
    static AcRxClass* desc();
    static AcRxObject* cast(const AcRxObject* object) { return const_cast<AcRxObject*>(object); }

    virtual AcRxClass* isA() const;
    // True when the object's class is `aClass` or derives from it; false for a null class.
    bool isKindOf(const AcRxClass* aClass) const;
    // The protocol extension for `protocolClass` of the object's class (or of its nearest ancestor
    // that has one), or null. The object returned is not the caller's.
    AcRxObject* queryX(const AcRxClass* protocolClass) const;
    AcRxObject* x(const AcRxClass* protocolClass) const { return queryX(protocolClass); }

    // A new object of the same class made by the class's factory and filled by copyFrom;
    // null when the class has no factory. The caller owns the result.
    virtual AcRxObject* clone() const;
    // eNotApplicable unless `other` is an object of this very class.
    virtual Acad::ErrorStatus copyFrom(const AcRxObject* other);
    // Identity: an object equals only itself.
    virtual bool isEqualTo(const AcRxObject* other) const;
    virtual AcRx::Ordering comparedTo(const AcRxObject* other) const;

  protected:
    AcRxObject() = default;
    AcRxObject(const AcRxObject&) = default;
    AcRxObject& operator=(const AcRxObject&) = default;
};
