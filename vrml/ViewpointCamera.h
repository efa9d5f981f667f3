#pragma once
#include "host/ge/AcGePoint3d.h"
#include "host/ge/AcGeVector3d.h"
#include "vrml/Quaternion.h"

// The turn that takes VRML's own camera (looking along -Z with +Y up) onto a camera at `eye`
// looking at `target` with `up` as the upward direction, as a unit quaternion. Always finite:
// - eye and target that coincide, or a coordinate that is not finite: the camera looks straight
//   down the up axis (the host's plan view);
// - a camera looking along the up axis (a plan view, or one from below): the screen's up is the
//   drawing's Y axis (see viewpointUpWhenAlongUp);
// - an up axis of zero length or not finite counts as the Z axis.
Quaternion viewpointOrientation(const AcGePoint3d& eye, const AcGePoint3d& target,
                                const AcGeVector3d& up);

// The upward direction of a camera that looks along `up` (unit): `up` under the exchange
// (x, y, z) -> (x, z, -y). For the two frames viewpoints are made in this is the drawing's Y
// axis: Z up gives Y, and Y up (the frame with Y and Z exchanged) gives -Z.
AcGeVector3d viewpointUpWhenAlongUp(const AcGeVector3d& up);
