#pragma once
#include "host/db/AcDbSymbolTableRecord.h"
#include "host/ge/AcGePoint2d.h"
#include "host/ge/AcGePoint3d.h"
#include "host/ge/AcGeVector3d.h"

// A camera as named views and viewports store it: the view looks from target + viewDirection toward
// the target; the visible area is width x height around centerPoint in display coordinates, turned
// by viewTwist radians. Lens length in millimetres applies when perspective is on. The defaults are
// a plan view of the origin.
class AcDbAbstractViewTableRecord : public AcDbSymbolTableRecord
{
    ACDB_DECLARE_MEMBERS(AcDbAbstractViewTableRecord)

  public:
    AcGePoint2d centerPoint() const { return m_center; }
    Acad::ErrorStatus setCenterPoint(const AcGePoint2d& center);
    double height() const { return m_height; }
    Acad::ErrorStatus setHeight(double height);
    double width() const { return m_width; }
    Acad::ErrorStatus setWidth(double width);
    AcGePoint3d target() const { return m_target; }
    Acad::ErrorStatus setTarget(const AcGePoint3d& target);
    // From the target toward the viewer; not necessarily of unit length.
    AcGeVector3d viewDirection() const { return m_viewDirection; }
    Acad::ErrorStatus setViewDirection(const AcGeVector3d& direction);
    double viewTwist() const { return m_twist; }
    Acad::ErrorStatus setViewTwist(double angle);
    double lensLength() const { return m_lensLength; }
    Acad::ErrorStatus setLensLength(double length);
    double frontClipDistance() const { return m_frontClip; }
    Acad::ErrorStatus setFrontClipDistance(double distance);
    double backClipDistance() const { return m_backClip; }
    Acad::ErrorStatus setBackClipDistance(double distance);

    // The bits of the file's view mode (group 71): 1 perspective, 2 front clip, 4 back clip,
    // 16 front clip not at the eye.
    bool perspectiveEnabled() const { return m_perspective; }
    Acad::ErrorStatus setPerspectiveEnabled(bool on);
    bool frontClipEnabled() const { return m_frontClipOn; }
    Acad::ErrorStatus setFrontClipEnabled(bool on);
    bool backClipEnabled() const { return m_backClipOn; }
    Acad::ErrorStatus setBackClipEnabled(bool on);
    bool frontClipAtEye() const { return m_frontClipAtEye; }
    Acad::ErrorStatus setFrontClipAtEye(bool atEye);

  private:
    template <typename T> Acad::ErrorStatus change(T& field, const T& value)
    {
        if (!assertWriteEnabled())
            return Acad::eNotOpenForWrite;
        field = value;
        return Acad::eOk;
    }

    AcGePoint2d m_center;
    double m_height = 1.0;
    double m_width = 1.0;
    AcGePoint3d m_target;
    AcGeVector3d m_viewDirection = AcGeVector3d::kZAxis;
    double m_twist = 0.0;
    double m_lensLength = 50.0;
    double m_frontClip = 0.0;
    double m_backClip = 0.0;
    bool m_perspective = false;
    bool m_frontClipOn = false;
    bool m_backClipOn = false;
    bool m_frontClipAtEye = true;
};
