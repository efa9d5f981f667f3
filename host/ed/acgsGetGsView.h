#pragma once

class AcGsManager;
class AcGsView;
class CView;

// The graphics system of a drawing window (`view`; null for the window of the working drawing);
// null when no drawing is the working one.
AcGsManager* acgsGetGsManager(CView* view = nullptr);

// The graphics view of viewport number `viewportNumber` (as the system variable "cvport" numbers
// them) of the working drawing. This host draws nothing, so a viewport has a view only once one
// was asked for with `createIfNone`, which makes it from the viewport's camera; the view belongs to
// the graphics system. Null when there is none (and none is to be made), for a number without a
// viewport, and without a working drawing.
AcGsView* acgsGetGsView(int viewportNumber, bool createIfNone);

// Loads the camera of viewport `viewportNumber` of the working drawing into `view`: the camera that
// shows what the viewport shows (acgsLoadSavedView), or the drawing's extents when the viewport
// holds no usable view. Viewports 2, 3, ... are the drawing's tiled viewports named "*Active" in
// table order (case ignored); 1 is the paper space view, which shows the extents of paper space
// from the top while paper space is the current space. False, with `view` unchanged, for a null
// view, a number without a camera or no working drawing.
bool acgsGetViewParameters(int viewportNumber, AcGsView* view);
