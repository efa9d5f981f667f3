#pragma once

// A rotation as a unit quaternion, vector part first. The default is the identity (no turn).
// The operations on it live with the viewpoint geometry that uses them.
struct Quaternion
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 1.0;
};
