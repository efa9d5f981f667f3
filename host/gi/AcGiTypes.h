#pragma once
#include "host/rx/Adesk.h"

// The per-edge, per-face and per-vertex attributes that accompany a shell or a mesh handed over by
// the graphics system. This host's tessellating stream describes geometry by positions and colour
// alone and always passes null for all three, so they are complete but empty types: a receiver may
// hold or forward a pointer to one and must not expect any data behind it.
class AcGiEdgeData
{
};

class AcGiFaceData
{
};

class AcGiVertexData
{
};
