/*
 * Stores either corner of the viewport's screen area; a call on a record not open for write leaves
 * the old corner in place.
 */
#include "host/db/AcDbViewportTableRecord.h"

Acad::ErrorStatus AcDbViewportTableRecord::setLowerLeftCorner(const AcGePoint2d& corner)
{
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    m_lowerLeft = corner;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbViewportTableRecord::setUpperRightCorner(const AcGePoint2d& corner)
{
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    m_upperRight = corner;
    return Acad::eOk;
}
