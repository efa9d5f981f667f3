#pragma once
#include "host/rx/AcRxObject.h"

// A named, shared facility of the host. Users count themselves in with addDependency and out with
// removeDependency; the service may go when no dependency is left.
class AcRxService : public AcRxObject
{
  public:
    static AcRxClass* desc();
    static AcRxService* cast(const AcRxObject* object);
    AcRxClass* isA() const override;

    void addDependency() { ++m_dependencies; }
    // Never goes below zero.
    void removeDependency()
    {
        if (m_dependencies > 0)
            --m_dependencies;
    }
    bool unloadable() const { return m_dependencies == 0; }
    int dependencyCount() const { return m_dependencies; }

  private:
    int m_dependencies = 0;
};
