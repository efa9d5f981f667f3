#pragma once
#include <string>

#include "host/db/AcDbEntity.h"

// An entity of a kind this host does not model (a hatch, a dimension, a proxy...). It keeps the
// file's type name and the host class name it stands for; isA() reports that class, entered in the
// class dictionary under AcDbEntity on first use, so that naming by class works for every kind.
// A class name that is not a plain identifier, or that names a class registered by anything else
// (such as "AcDbLine"), is reported as "AcDbUnknownEntity" instead.
class AcDbUnknownEntity : public AcDbEntity
{
  public:
    AcDbUnknownEntity(const wchar_t* className, const wchar_t* dxfName);

    static AcRxClass* desc();
    // Any unknown entity, whatever class it reports.
    static AcDbUnknownEntity* cast(const AcRxObject* object);
    AcRxClass* isA() const override;

    const wchar_t* className() const { return m_className.c_str(); }
    const wchar_t* dxfName() const { return m_dxfName.c_str(); }

  private:
    std::wstring m_className;
    std::wstring m_dxfName;
};
