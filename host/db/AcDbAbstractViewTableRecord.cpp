/*
 * Setters of the stored camera, each passing its field and the new value to change(). That helper
 * assigns only if the record may be written now; otherwise it returns eNotOpenForWrite and the
 * field keeps its value. Values are stored as given, with no range check or conversion, and no
 * setter touches another field.
 */
#include "host/db/AcDbAbstractViewTableRecord.h"

Acad::ErrorStatus AcDbAbstractViewTableRecord::setCenterPoint(const AcGePoint2d& center)
{
    return change(m_center, center);
}
Acad::ErrorStatus AcDbAbstractViewTableRecord::setHeight(double height)
{
    return change(m_height, height);
}
Acad::ErrorStatus AcDbAbstractViewTableRecord::setWidth(double width)
{
    return change(m_width, width);
}
Acad::ErrorStatus AcDbAbstractViewTableRecord::setTarget(const AcGePoint3d& target)
{
    return change(m_target, target);
}
// The length is kept, not normalised, because the viewer stands at target + viewDirection.
Acad::ErrorStatus AcDbAbstractViewTableRecord::setViewDirection(const AcGeVector3d& direction)
{
    return change(m_viewDirection, direction);
}
Acad::ErrorStatus AcDbAbstractViewTableRecord::setViewTwist(double angle)
{
    return change(m_twist, angle);
}
Acad::ErrorStatus AcDbAbstractViewTableRecord::setLensLength(double length)
{
    return change(m_lensLength, length);
}
Acad::ErrorStatus AcDbAbstractViewTableRecord::setFrontClipDistance(double distance)
{
    return change(m_frontClip, distance);
}
Acad::ErrorStatus AcDbAbstractViewTableRecord::setBackClipDistance(double distance)
{
    return change(m_backClip, distance);
}
Acad::ErrorStatus AcDbAbstractViewTableRecord::setPerspectiveEnabled(bool on)
{
    return change(m_perspective, on);
}
Acad::ErrorStatus AcDbAbstractViewTableRecord::setFrontClipEnabled(bool on)
{
    return change(m_frontClipOn, on);
}
Acad::ErrorStatus AcDbAbstractViewTableRecord::setBackClipEnabled(bool on)
{
    return change(m_backClipOn, on);
}
// The sense is opposite to bit 16 of the file's view mode: true here means that bit is clear.
Acad::ErrorStatus AcDbAbstractViewTableRecord::setFrontClipAtEye(bool atEye)
{
    return change(m_frontClipAtEye, atEye);
}
