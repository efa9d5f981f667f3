#pragma once
#include "gui/DrawingScene.h"

class AcDbDatabase;

// Builds the scene of the current space of `database`: the faces the tessellating stream makes of
// every entity (block contents included), shaded by the colours the stream resolves, and the
// wires of lines, arcs, circles and polylines, in the colour of their entity, layer or block.
// Entities that are invisible, on a layer that is off or frozen, or that yield nothing are not
// in the scene. A drawing whose current space cannot be opened gives an empty scene.
//
// The tessellating library must be initialised (its run-time classes registered).
DrawingScene buildDrawingScene(AcDbDatabase& database);
