#pragma once

class AcDbAbstractViewTableRecord;
class AcDbDatabase;
class AcGsView;

// The viewer a saved view is shown in: 0.785 rad (45 degrees) across the smaller side of a 4:3
// window, which is its height. VRML browsers open a file with this field of view.
constexpr double kAcGsViewerFieldOfView = 0.785398;
constexpr double kAcGsViewerAspect = 4.0 / 3.0;

// Loads into `view` the camera that shows what the saved view `record` (a tiled viewport or a
// named view) shows:
//   - target: the record's target moved by its view centre. The centre is in display
//     coordinates: the plane across the line of sight with the axes of the view direction's
//     object coordinate system (the drawing format's arbitrary-axis rule), turned by the view
//     twist. The target is the point in the middle of the view;
//   - up vector: the display's Y axis, so that the picture turns with the twist;
//   - field: the record's width x height, parallel or perspective as the record says;
//   - position: on the view direction, at the distance where the view fills the viewer (its
//     height fills the window's height, or its width the window's width when it is wider than
//     4:3). For a parallel view the field is the viewer's; for a perspective one it is the field of
//     the record's lens, 24 mm across the height as on 35 mm film (50 mm when the record has none).
//     The viewer is in perspective: for a parallel view the eye stands further back by as much as
//     the entities of `database` inside the view stand out of the target plane toward it, so that
//     everything the view shows stays in the window.
// A record that holds no usable view (a height of 0 or less, a view direction of no length, a
// value that is not finite) shows the extents of the visible entities of the current space of
// `database` (which may be null), those on frozen layers left out, in the viewer, parallel, from
// the saved direction or, when there is none, from the top; when no entity has extents, the view
// is a plan view of the record's target.
void acgsLoadSavedView(const AcDbAbstractViewTableRecord& record, AcDbDatabase* database,
                       AcGsView& view);
