#pragma once
#include "host/ge/AcGeVector3d.h"

// A rotation as a quaternion, vector part (x, y, z) first, then the scalar part w. The default is
// the identity (no turn). The operations are those the viewpoint geometry needs; none of them
// normalises on its own, so a caller that builds from a non-unit axis gets a non-unit result.
struct Quaternion
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 1.0;

    AcGeVector3d vector() const { return {x, y, z}; }
    // The vector part negated: the inverse turn of a unit quaternion.
    Quaternion conjugate() const { return {-x, -y, -z, w}; }

    // The Hamilton product a (x) b, the turn b followed by the turn a.
    static Quaternion multiply(const Quaternion& a, const Quaternion& b);
    // The turn about `axis` (used as given: callers pass unit axes) whose angle has the cosine
    // `cosine`, clamped to [-1, 1].
    static Quaternion fromAxisCos(const AcGeVector3d& axis, double cosine);
    // The turn of `angleRadians` about `axis`, normalised here; the identity for an axis of zero
    // length within the host's vector tolerance.
    static Quaternion fromAxisAngle(const AcGeVector3d& axis, double angleRadians);

    // The axis and angle written to a file: axis (0, 0, 1) and angle 0 when the vector part has
    // zero length within the host's point tolerance, else the unit vector part and 2 acos(w)
    // (w clamped to [-1, 1], so the angle is in [0, 2 pi]).
    void toAxisAngle(AcGeVector3d& axis, double& angleRadians) const;
    // The plain decomposition: t = acos(w), angle 2t, axis v / sin t; axis (1, 0, 0) when sin t is
    // within 1e-8 of 0. The axis has unit length only for a unit quaternion.
    void toAxisAngleRaw(AcGeVector3d& axis, double& angleRadians) const;

    // `v` turned by this (unit) quaternion: the vector part of q (x) (v, 0) (x) conj(q).
    AcGeVector3d rotate(const AcGeVector3d& v) const;
};
