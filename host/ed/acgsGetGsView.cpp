#include "host/ed/acgsGetGsView.h"

#include <memory>

#include "host/db/AcDbCaseFold.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbHostApplicationServices.h"
#include "host/db/AcDbViewportTable.h"
#include "host/ed/AcGsManager.h"
#include "host/ed/AcGsView.h"
#include "host/ed/acgsViewCamera.h"

namespace
{
// The tiled viewports are numbered from 2; 1 is the paper space view.
constexpr int kPaperSpaceView = 1;
constexpr int kFirstTiledViewport = 2;
constexpr const wchar_t* kActiveViewportName = L"*Active";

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

// This host reads no saved paper space view: while paper space is the current space, its view
// shows the extents of paper space from the top.
bool loadPaperSpaceView(AcDbDatabase& database, AcGsView& view)
{
    if (database.currentSpaceId() != database.paperSpaceId())
        return false;
    AcDbViewportTableRecord unsaved;
    unsaved.setHeight(0.0);
    acgsLoadSavedView(unsaved, &database, view);
    return true;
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
    if (viewportNumber == kPaperSpaceView)
        return loadPaperSpaceView(*database, *view);
    AcDbViewportTableRecord* record = openTiledViewport(*database, viewportNumber);
    if (record == nullptr)
        return false;
    acgsLoadSavedView(*record, database, *view);
    record->close();
    return true;
}
