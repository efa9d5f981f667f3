#pragma once
#include "host/db/AcDbAcisData.h"
#include "host/db/AcDbEntity.h"

// A general body of the geometric modeller. Its extents are unknown to this host.
class AcDbBody : public AcDbEntity
{
    ACDB_DECLARE_MEMBERS(AcDbBody)

  public:
    const AcDbAcisData& data() const { return m_data; }
    // The record to change; null (nothing recorded) unless the entity may be changed now.
    AcDbAcisData* dataForWrite() { return assertWriteEnabled() ? &m_data : nullptr; }

  private:
    AcDbAcisData m_data;
};
