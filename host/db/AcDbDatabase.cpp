/*
 * Holds a drawing's objects by handle. Each handle has at most one stub, object ids refer to
 * stubs, and an object is attached to its stub when it enters. New objects come through
 * addAcDbObject, which picks a handle, leaves them open for write and journals them; objects read
 * from a file come through loadAcDbObject, which keeps their handle and links them to their owner
 * without journaling. Both note the first table of each kind and the model and paper spaces. The
 * change count lets caches elsewhere, such as block extents, see that they are out of date.
 */
#include "host/db/AcDbDatabase.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>

#include "host/db/AcDbBlockTable.h"
#include "host/db/AcDbCaseFold.h"
#include "host/db/AcDbEntity.h"
#include "host/db/AcDbHostApplicationServices.h"
#include "host/db/AcDbLayerTable.h"
#include "host/db/AcDbRegAppTable.h"
#include "host/db/AcDbStub.h"
#include "host/db/AcDbTransactionManager.h"
#include "host/db/AcDbViewTable.h"
#include "host/db/AcDbViewportTable.h"

namespace
{
constexpr std::uint64_t kLargestHandle = std::numeric_limits<std::uint64_t>::max();

// Live databases by serial, so that an entity name from the editor can be checked before use.
std::mutex g_liveMutex;
std::vector<AcDbDatabase*> g_live;
// Guarded by g_liveMutex like the list. Starting at 1 keeps 0, the serial of an empty Answer in
// fromSerial, from matching a database.
std::int64_t g_nextSerial = 1;
// Grows whenever a database goes: an answer of fromSerial kept while it stays is still right
// (serials are never given twice), so that a run of entity names of one drawing needs no lock.
std::atomic<std::uint64_t> g_departures{0};

std::int64_t enterLive(AcDbDatabase* db)
{
    std::lock_guard<std::mutex> lock(g_liveMutex);
    g_live.push_back(db);
    return g_nextSerial++;
}

void leaveLive(AcDbDatabase* db)
{
    std::lock_guard<std::mutex> lock(g_liveMutex);
    g_live.erase(std::remove(g_live.begin(), g_live.end(), db), g_live.end());
    // Counted after the removal, so a thread that sees the new number drops its kept answer and
    // searches a list without this database.
    g_departures.fetch_add(1, std::memory_order_release);
}

bool namedAs(const AcDbObject* object, const wchar_t* name)
{
    const auto* record = AcDbSymbolTableRecord::cast(object);
    return record != nullptr && acdbNamesEqual(record->name(), name);
}
} // namespace

// The serial is obtained by entering the live list, before any default object is made. The second
// flag is ignored.
AcDbDatabase::AcDbDatabase(bool buildDefaultDrawing, bool) : m_serial(enterLive(this))
{
    if (buildDefaultDrawing)
        addMissingDefaults();
}

AcDbDatabase::~AcDbDatabase()
{
    // Leaving the list comes first, so that fromSerial stops finding this database before its
    // objects are deleted.
    leaveLive(this);
    if (acdbHostApplicationServices()->workingDatabase() == this)
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    // The database owns its attached objects. Stubs that never received one hold null, which
    // delete accepts.
    for (AcDbStub& stub : m_stubStorage)
    {
        delete stub.object;
        stub.object = nullptr;
    }
}

AcDbDatabase* AcDbDatabase::fromSerial(std::int64_t serial)
{
    struct Answer
    {
        std::int64_t serial = 0;
        AcDbDatabase* db = nullptr;
        std::uint64_t departures = 0;
    };
    thread_local Answer last;
    // Read before the search: if a database leaves in between, say taking the count from 4 to 5,
    // the answer is stored with 4 and the next call searches again.
    const std::uint64_t departures = g_departures.load(std::memory_order_acquire);
    if (last.db != nullptr && last.serial == serial && last.departures == departures)
        return last.db;
    std::lock_guard<std::mutex> lock(g_liveMutex);
    for (AcDbDatabase* db : g_live)
        if (db->m_serial == serial)
        {
            last = {serial, db, departures};
            return db;
        }
    // A miss is not remembered, so an unknown serial takes the lock each time.
    return nullptr;
}

// A stub may exist without an object, when a handle was asked for before its object was loaded.
// Without `create` an unknown handle gives null.
AcDbStub* AcDbDatabase::stubFor(AcDbHandle handle, bool create)
{
    auto found = m_stubs.find(handle.value());
    if (found != m_stubs.end())
        return found->second;
    if (!create)
        return nullptr;
    // The stub's address goes into m_stubs and into object ids, so the storage must not move its
    // elements as it grows.
    AcDbStub& made = m_stubStorage.emplace_back();
    made.database = this;
    made.handle = handle;
    m_stubs.emplace(handle.value(), &made);
    return &made;
}

// Finds a handle but does not reserve it: with the seed at 0x20 and stubs at 0x20 and 0x21 it
// returns 0x22, and returns 0x22 again until a stub is made for it.
AcDbHandle AcDbDatabase::freeHandle()
{
    // Handles asked for ahead of loading may sit at or above the seed, and a seed that had to stay
    // below the largest handle may meet handles in use: skip past them, and past 0 (the null
    // handle) after the largest.
    while (m_handseed.isNull() || m_stubs.count(m_handseed.value()) != 0)
        ++m_handseed;
    return m_handseed;
}

// Ties stub and object to each other and keeps the seed above the handles in use: handle 0x50
// moves a seed of 0x20 to 0x51, while handle 0x10 leaves it alone. A stub that already has an
// object is refused with nothing changed.
Acad::ErrorStatus AcDbDatabase::takeObject(AcDbStub* stub, AcDbObject* object)
{
    if (stub->object != nullptr)
        return Acad::eDuplicateKey;
    ++m_changeCount;
    stub->object = object;
    object->m_stub = stub;
    // The largest handle leaves no number above it: the seed stays, and handles are given from it
    // on, past those in use.
    if (stub->handle >= m_handseed && stub->handle.value() != kLargestHandle)
        m_handseed = stub->handle + 1;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObjectId& id, AcDbObject* object)
{
    id.setNull();
    if (object == nullptr)
        return Acad::eNullObjectPointer;
    if (object->m_stub != nullptr)
        return Acad::eAlreadyInDb;
    AcDbStub* stub = stubFor(freeHandle(), true);
    // Cannot fail here: freeHandle returned a handle without a stub, so the stub is new and empty.
    takeObject(stub, object);
    // The object is left open for write, and the caller has to close it.
    object->m_openState.fetch_or(AcDbObject::kWriterBit, std::memory_order_acq_rel);
    object->m_new = true;
    // These two read the object's id, so they must come after takeObject.
    noteTable(object);
    noteSpace(object);
    journal(stub);
    id = AcDbObjectId(stub);
    if (m_transactions != nullptr)
        m_transactions->noteAdded(id);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObject* object)
{
    AcDbObjectId unused;
    return addAcDbObject(unused, object);
}

// All refusals come before takeObject, so on an error the object is not attached and still belongs
// to the caller.
Acad::ErrorStatus AcDbDatabase::loadAcDbObject(AcDbObjectId& id, AcDbObject* object,
                                               AcDbHandle handle, AcDbObjectId ownerId)
{
    id.setNull();
    if (object == nullptr)
        return Acad::eNullObjectPointer;
    if (object->m_stub != nullptr)
        return Acad::eAlreadyInDb;
    if (!ownerId.isNull() && ownerId.database() != this)
        return Acad::eWrongDatabase;
    if (handle.isNull())
        handle = freeHandle();
    // Reuses a stub made earlier for this handle, so ids given out before the object was loaded
    // now lead to it.
    AcDbStub* stub = stubFor(handle, true);
    if (stub->object != nullptr)
        return Acad::eDuplicateKey;
    // An owner known only by its handle has no object yet and counts here as no owner.
    const AcDbObject* owner = ownerId.isNull() ? nullptr : ownerId.stub()->object;
    // A second table of the same kind is refused only when it has no loaded owner. One with an
    // owner is let in, but noteTable keeps the first as the database's table.
    const bool secondTable = AcDbSymbolTable::cast(object) != nullptr && owner == nullptr &&
                             ((AcDbBlockTable::cast(object) && !m_blockTableId.isNull()) ||
                              (AcDbLayerTable::cast(object) && !m_layerTableId.isNull()) ||
                              (AcDbViewTable::cast(object) && !m_viewTableId.isNull()) ||
                              (AcDbViewportTable::cast(object) && !m_viewportTableId.isNull()) ||
                              (AcDbRegAppTable::cast(object) && !m_regAppTableId.isNull()));
    if (secondTable)
        return Acad::eDuplicateKey;
    takeObject(stub, object);
    object->m_ownerId = ownerId;
    linkLoaded(object, ownerId);
    noteTable(object);
    noteSpace(object);
    id = AcDbObjectId(stub);
    return Acad::eOk;
}

// Appends in loading order, which becomes the order of a block's entities. The owner has to be
// loaded first: with no resident owner, or one that does not take this object, nothing is linked
// and the result is still eOk.
Acad::ErrorStatus AcDbDatabase::linkLoaded(AcDbObject* object, AcDbObjectId ownerId)
{
    AcDbObject* owner = residentObject(ownerId);
    const auto* record = AcDbSymbolTableRecord::cast(object);
    if (auto* table = AcDbSymbolTable::cast(owner); table && record && table->acceptsRecord(record))
        table->m_records.push_back(object->objectId());
    else if (auto* block = AcDbBlockTableRecord::cast(owner); block && AcDbEntity::cast(object))
        block->m_entities.push_back(object->objectId());
    return Acad::eOk;
}

void AcDbDatabase::noteTable(AcDbObject* object)
{
    // Most objects are no table: one cast settles it for them, where five would walk their
    // class hierarchy five times (a drawing reader loads millions).
    if (!AcDbSymbolTable::cast(object))
        return;
    const AcDbObjectId id = object->objectId();
    // The first table of a kind keeps the slot; later ones do not replace it.
    const auto claim = [&](AcDbObjectId& slot)
    {
        if (slot.isNull())
            slot = id;
    };
    if (AcDbBlockTable::cast(object))
        claim(m_blockTableId);
    else if (AcDbLayerTable::cast(object))
        claim(m_layerTableId);
    else if (AcDbViewTable::cast(object))
        claim(m_viewTableId);
    else if (AcDbViewportTable::cast(object))
        claim(m_viewportTableId);
    else if (AcDbRegAppTable::cast(object))
        claim(m_regAppTableId);
}

void AcDbDatabase::noteSpace(AcDbObject* object)
{
    if (!AcDbBlockTableRecord::cast(object))
        return;
    // The whole name must match, ignoring case, so "*Paper_Space0" is not taken. The name has to
    // be set before the record enters the database, because it is checked only then.
    if (m_modelSpaceId.isNull() && namedAs(object, L"*Model_Space"))
        m_modelSpaceId = object->objectId();
    else if (m_paperSpaceId.isNull() && namedAs(object, L"*Paper_Space"))
        m_paperSpaceId = object->objectId();
}

Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& id, bool createIfNotFound,
                                                const AcDbHandle& handle, Adesk::UInt32)
{
    id.setNull();
    if (handle.isNull())
        return Acad::eNullHandle;
    // With createIfNotFound the id may refer to an empty stub, for which residentObject returns
    // null until the object is loaded.
    AcDbStub* stub = stubFor(handle, createIfNotFound);
    if (stub == nullptr)
        return Acad::eUnknownHandle;
    id = AcDbObjectId(stub);
    return Acad::eOk;
}

AcDbObject* AcDbDatabase::residentObject(AcDbObjectId id) const
{
    // An id of another database gives null instead of that database's object.
    return id.isNull() || id.database() != this ? nullptr : id.stub()->object;
}

Acad::ErrorStatus AcDbDatabase::setHandseed(const AcDbHandle& seed)
{
    // The seed must lie above every handle that has an object: with 0x4F in use, 0x50 is accepted
    // and 0x4F refused. Stubs without objects do not count, as freeHandle steps over them.
    for (const auto& [value, stub] : m_stubs)
        if (stub->object != nullptr && value >= seed.value())
            return Acad::eInvalidInput;
    // Reached with a null seed only while no object is attached; otherwise the loop has already
    // refused it.
    if (seed.isNull())
        return Acad::eInvalidInput;
    m_handseed = seed;
    return Acad::eOk;
}

template <typename Table>
Acad::ErrorStatus AcDbDatabase::openTable(AcDbObjectId id, Table*& table, AcDb::OpenMode mode)
{
    // Cleared first, so the caller gets null when the database has no such table.
    table = nullptr;
    return id.isNull() ? Acad::eNullObjectId : acdbOpenObject(table, id, mode);
}

Acad::ErrorStatus AcDbDatabase::getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode)
{
    return openTable(m_blockTableId, table, mode);
}

Acad::ErrorStatus AcDbDatabase::getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode)
{
    return openTable(m_layerTableId, table, mode);
}

Acad::ErrorStatus AcDbDatabase::getViewTable(AcDbViewTable*& table, AcDb::OpenMode mode)
{
    return openTable(m_viewTableId, table, mode);
}

Acad::ErrorStatus AcDbDatabase::getViewportTable(AcDbViewportTable*& table, AcDb::OpenMode mode)
{
    return openTable(m_viewportTableId, table, mode);
}

Acad::ErrorStatus AcDbDatabase::getRegAppTable(AcDbRegAppTable*& table, AcDb::OpenMode mode)
{
    return openTable(m_regAppTableId, table, mode);
}

void AcDbDatabase::setTilemode(bool on)
{
    // Setting the same value leaves the change count alone, so caches stay valid.
    if (on == m_tilemode)
        return;
    m_tilemode = on;
    ++m_changeCount;
}

AcDbObjectId AcDbDatabase::currentSpaceId() const
{
    // Model space also stands in when tilemode is off but no paper space has been noted.
    return m_tilemode || m_paperSpaceId.isNull() ? m_modelSpaceId : m_paperSpaceId;
}

Acad::ErrorStatus AcDbDatabase::setCoordinateSystem(CoordinateSystem& system,
                                                    const AcGePoint3d& origin,
                                                    const AcGeVector3d& xAxis,
                                                    const AcGeVector3d& yAxis)
{
    // Two parallel or zero axes span no plane. The check precedes the assignments, so a refused
    // call leaves the old system whole; accepted axes are stored as given, not normalised.
    if (xAxis.isZeroLength() || yAxis.isZeroLength() || xAxis.isParallelTo(yAxis))
        return Acad::eInvalidInput;
    system.origin = origin;
    system.xAxis = xAxis;
    system.yAxis = yAxis;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::setUcs(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                       const AcGeVector3d& yAxis)
{
    return setCoordinateSystem(m_ucs, origin, xAxis, yAxis);
}

Acad::ErrorStatus AcDbDatabase::setPucs(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                        const AcGeVector3d& yAxis)
{
    return setCoordinateSystem(m_pucs, origin, xAxis, yAxis);
}

Acad::ErrorStatus AcDbDatabase::getFilename(const wchar_t*& name) const
{
    // The text belongs to the database; the pointer lasts only until the file name changes or the
    // database goes.
    name = m_filename.c_str();
    return Acad::eOk;
}

void AcDbDatabase::journal(AcDbStub* stub)
{
    // Counted even for an object already in the journal, because a further change to it also
    // outdates cached results.
    ++m_changeCount;
    if (stub->journaled)
        return;
    stub->journaled = true;
    m_journal.push_back(stub);
}

// Takes back a journal entry made since the caller noted `wasJournaled`; an older entry stays. The
// change count still goes up, since results cached in the meantime no longer fit.
void AcDbDatabase::restoreJournal(AcDbStub* stub, bool wasJournaled)
{
    ++m_changeCount;
    if (wasJournaled || !stub->journaled)
        return;
    stub->journaled = false;
    m_journal.erase(std::remove(m_journal.begin(), m_journal.end(), stub), m_journal.end());
}

void AcDbDatabase::getChangedObjects(AcArray<AcDbObjectId>& ids) const
{
    ids.removeAll();
    // Objects come out in the order of their first change since the journal was last cleared.
    for (AcDbStub* stub : m_journal)
        ids.append(AcDbObjectId(stub));
}

void AcDbDatabase::clearChangeJournal()
{
    for (AcDbStub* stub : m_journal)
    {
        // Flag and list must be cleared together: journal() would skip a stub whose flag stayed
        // set, and its next change would go unlisted.
        stub->journaled = false;
        if (AcDbObject* object = stub->object)
        {
            object->m_new = false;
            object->m_modified = false;
            object->m_modifiedXData = false;
        }
    }
    m_journal.clear();
}
