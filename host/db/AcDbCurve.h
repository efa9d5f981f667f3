#pragma once
#include "host/db/AcDbEntity.h"

// The common base of lines, arcs, circles and polylines.
class AcDbCurve : public AcDbEntity
{
    ACDB_DECLARE_MEMBERS(AcDbCurve)
};
