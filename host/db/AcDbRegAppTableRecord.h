#pragma once
#include "host/db/AcDbSymbolTableRecord.h"

// A registered application: a name under which objects may carry extended data.
class AcDbRegAppTableRecord : public AcDbSymbolTableRecord
{
    ACDB_DECLARE_MEMBERS(AcDbRegAppTableRecord)
};
