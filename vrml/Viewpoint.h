#pragma once
#include "host/ge/AcGePoint3d.h"
#include "vrml/Quaternion.h"

// One camera for the output: where it stands and how it is turned from VRML's own camera, which
// looks along -Z with +Y up. The defaults are VRML's Viewpoint defaults, so an unchanged record
// writes position 0 0 10 and orientation 0 0 1 0.
class Viewpoint
{
  public:
    Viewpoint() = default;
    Viewpoint(const Viewpoint&) = default;
    Viewpoint& operator=(const Viewpoint&) = default;
    virtual ~Viewpoint() = default;

    AcGePoint3d position() const { return m_position; }
    void setPosition(const AcGePoint3d& position) { m_position = position; }
    Quaternion orientation() const { return m_orientation; }
    void setOrientation(const Quaternion& orientation) { m_orientation = orientation; }

  private:
    AcGePoint3d m_position{0.0, 0.0, 10.0};
    Quaternion m_orientation;
};
