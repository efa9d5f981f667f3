#include "host/ed/acgsGetGsView.h"

#include <memory>

#include "host/db/AcDbCaseFold.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbHostApplicationServices.h"
#include "host/db/AcDbViewportTable.h"
#include "host/ed/AcGsManager.h"
#include "host/ed/AcGsView.h"
#include "host/ge/AcGeMatrix3d.h"

namespace
{
// The tiled viewports are numbered from 2; 1 is the paper space view.
constexpr int kFirstTiledViewport = 2;
constexpr const wchar_t* kActiveViewportName = L"*Active";

// The screen's up direction of a camera looking along -`toViewer` with `twist` radians of view
// twist: world Z made perpendicular to the line of sight, or the Y axis when the camera looks
// along Z (a plan view), then turned about the line of sight so that the image turns by `twist`
// counter-clockwise.
AcGeVector3d screenUp(const AcGeVector3d& toViewer, double twist)
{
    const AcGeVector3d sight = toViewer.normal();
    AcGeVector3d up = AcGeVector3d::kZAxis - sight * sight.z;
    if (up.isZeroLength())
        up = AcGeVector3d::kYAxis;
    return AcGeMatrix3d::rotation(-twist, sight) * up.normal();
}

void loadCamera(const AcDbViewportTableRecord& record, AcGsView& view)
{
    const AcGePoint3d target = record.target();
    const AcGeVector3d toViewer = record.viewDirection();
    view.setView(target + toViewer, target, screenUp(toViewer, record.viewTwist()), record.width(),
                 record.height(),
                 record.perspectiveEnabled() ? AcGsView::kPerspective : AcGsView::kParallel);
}

// Opens the tiled viewport of that number for read; null when there is none.
AcDbViewportTableRecord* openTiledViewport(AcDbDatabase& database, int viewportNumber)
{
    AcDbViewportTable* table = nullptr;
    if (viewportNumber < kFirstTiledViewport ||
        database.getViewportTable(table, AcDb::kForRead) != Acad::eOk)
        return nullptr;
    AcDbViewportTableIterator* iterator = nullptr;
    table->newIterator(iterator);
    std::unique_ptr<AcDbViewportTableIterator> owner(iterator);
    AcDbViewportTableRecord* found = nullptr;
    int number = kFirstTiledViewport;
    for (; iterator && !iterator->done() && found == nullptr; iterator->step())
    {
        AcDbViewportTableRecord* record = nullptr;
        if (iterator->getRecord(record, AcDb::kForRead) != Acad::eOk)
            continue;
        if (acdbNamesEqual(record->name(), kActiveViewportName) && number++ == viewportNumber)
            found = record;
        else
            record->close();
    }
    table->close();
    return found;
}

AcGsManager& manager()
{
    static AcGsManager instance;
    return instance;
}
} // namespace

AcGsManager* acgsGetGsManager(CView*)
{
    return acdbCurDwg() != nullptr ? &manager() : nullptr;
}

AcGsView* acgsGetGsView(int viewportNumber, bool createIfNone)
{
    if (acdbCurDwg() == nullptr)
        return nullptr;
    return manager().viewportView(viewportNumber, createIfNone);
}

bool acgsGetViewParameters(int viewportNumber, AcGsView* view)
{
    AcDbDatabase* database = acdbCurDwg();
    if (view == nullptr || database == nullptr)
        return false;
    AcDbViewportTableRecord* record = openTiledViewport(*database, viewportNumber);
    if (record == nullptr)
        return false;
    loadCamera(*record, *view);
    record->close();
    return true;
}
