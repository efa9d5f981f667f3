/*
 * Switches the working drawing between model and paper space and words the messages about them.
 * The switch goes through the host's system variable and so acts on the working drawing, while the
 * two text functions look at the database they are given.
 */
#include "cli/ExportSpace.h"

#include <memory>

#include "host/db/AcDbBlockTableRecord.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AdsCodes.h"
#include "host/db/acdbOpen.h"
#include "host/ed/acedGetVar.h"

namespace
{
// Any current space other than model space counts as paper space.
bool modelSpaceIsCurrent(const AcDbDatabase& database)
{
    return database.currentSpaceId() == database.modelSpaceId();
}

// The entities of a space that are not erased.
std::size_t entityCount(AcDbObjectId spaceId)
{
    // A space that cannot be opened counts as empty, so otherSpaceHint then offers nothing.
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, spaceId, AcDb::kForRead) != Acad::eOk)
        return 0;
    AcDbBlockTableRecordIterator* iterator = nullptr;
    space->newIterator(iterator);
    // newIterator hands the iterator over to the caller; the owner deletes it on return.
    std::unique_ptr<AcDbBlockTableRecordIterator> owner(iterator);
    std::size_t count = 0;
    for (; iterator && !iterator->done(); iterator->step())
        ++count;
    space->close();
    return count;
}
} // namespace

bool makeSpaceCurrent(ExportArguments::Space space, std::string& error)
{
    if (space == ExportArguments::Space::kCurrent)
        return true;
    resbuf value{};
    // The type tag must agree with the union member filled in below, a short integer.
    value.restype = RTSHORT;
    value.resval.rint = space == ExportArguments::Space::kModel ? 1 : 0;
    if (acedSetVar(L"tilemode", &value) == RTNORM)
        return true;
    error = "the host refused to make the space current (TILEMODE)";
    return false;
}

std::string currentSpaceName(const AcDbDatabase& database)
{
    return modelSpaceIsCurrent(database) ? "model space" : "paper space";
}

// With model space current and one entity in paper space the result is "--space paper exports
// paper space (1 entity)".
std::string otherSpaceHint(AcDbDatabase& database)
{
    const bool model = modelSpaceIsCurrent(database);
    const std::size_t count =
        entityCount(model ? database.paperSpaceId() : database.modelSpaceId());
    if (count == 0)
        return {};
    return std::string(model ? "--space paper exports paper space ("
                             : "--space model exports "
                               "model space (") +
           std::to_string(count) + (count == 1 ? " entity)" : " entities)");
}
