#pragma once
#include <vector>

#include "host/db/AcDbObjectId.h"
#include "host/ge/AcGePoint3d.h"

// Selection answered with the mouse in the window's drawing view: what the host's entity
// selection asks of the window when one is open. Both calls wait, with the window responsive,
// until the user has answered.
class MouseSelection
{
  public:
    virtual ~MouseSelection() = default;

    // Lets the user pick, window and cross entities of the current drawing (Shift removes),
    // starting from its current selection, until Enter, Space or a right click. The selected
    // entities in the order they were selected; false when the user cancelled (Escape) or no
    // drawing is shown.
    virtual bool selectEntities(std::vector<AcDbObjectId>& ids) = 0;
    // Lets the user click one entity: the entity and the point clicked (on the view plane through
    // the view's target, world coordinates). False when the click hit nothing, the user cancelled
    // or no drawing is shown.
    virtual bool pickEntity(AcDbObjectId& id, AcGePoint3d& point) = 0;
};
