#pragma once
#include "host/ge/AcGePoint3d.h"
#include "host/ge/AcGeVector3d.h"

// A camera of the graphics system: it looks from position() at target() with upVector() pointing
// up on the screen; fieldWidth x fieldHeight is the visible area at the target (drawing units).
// A new view is a parallel plan view of the origin: position (0, 0, 1), up the Y axis, field 1 x 1.
class AcGsView
{
  public:
    enum Projection
    {
        kParallel,
        kPerspective,
    };

    AcGsView() = default;
    virtual ~AcGsView() = default;

    AcGePoint3d position() const { return m_position; }
    AcGePoint3d target() const { return m_target; }
    // A unit vector perpendicular to the line of sight (zero when position and target coincide).
    AcGeVector3d upVector() const { return m_up; }
    double fieldWidth() const { return m_fieldWidth; }
    double fieldHeight() const { return m_fieldHeight; }
    bool isPerspective() const { return m_projection == kPerspective; }

    // Sets the camera; `upVector` is made perpendicular to the line of sight and of unit length.
    void setView(const AcGePoint3d& position, const AcGePoint3d& target,
                 const AcGeVector3d& upVector, double fieldWidth, double fieldHeight,
                 Projection projection = kParallel);

  private:
    AcGePoint3d m_position{0.0, 0.0, 1.0};
    AcGePoint3d m_target;
    AcGeVector3d m_up = AcGeVector3d::kYAxis;
    double m_fieldWidth = 1.0;
    double m_fieldHeight = 1.0;
    Projection m_projection = kParallel;
};
