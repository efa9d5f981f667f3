#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/db/AcDbClassMembers.h"
#include "host/db/AcDbFileOrigin.h"
#include "host/db/AcDbObject.h"
#include "host/db/AcDbObjectId.h"
#include "host/ge/AcGePoint3d.h"
#include "host/ge/AcGeVector3d.h"
#include "host/rx/AcArray.h"

class AcDbBlockTable;
class AcDbLayerTable;
class AcDbRegAppTable;
class AcDbSymbolTable;
class AcDbTransactionManager;
class AcDbViewTable;
class AcDbViewportTable;

// A drawing held in memory: its objects by handle, its symbol tables (blocks, layers, views,
// viewports, registered applications), the header values the module reads, and a journal of what
// changed since the drawing was read, for the writer that splices changes back into the file.
//
// Filling from a file: construct with buildDefaultDrawing false, set the handle seed from the
// file's header, load every object with loadAcDbObject (owners before what they own), then call
// addMissingDefaults. Objects loaded that way are neither new nor modified; clearChangeJournal
// starts a clean journal at any time.
class AcDbDatabase : public AcRxObject
{
    ACDB_DECLARE_MEMBERS(AcDbDatabase)

  public:
    // With buildDefaultDrawing the database holds what a new drawing has (addMissingDefaults);
    // otherwise it is empty. `noDocument` is accepted for the host's signature and changes nothing.
    explicit AcDbDatabase(bool buildDefaultDrawing = true, bool noDocument = false);
    AcDbDatabase(const AcDbDatabase&) = delete;
    AcDbDatabase& operator=(const AcDbDatabase&) = delete;
    // Deletes every object. When this is the working database, the working database becomes null.
    ~AcDbDatabase() override;
    // Room for `count` more objects, before a reader loads that many: the handle index then
    // grows once, not step by step.
    void reserveObjects(std::size_t count) { m_stubs.reserve(m_stubs.size() + count); }

    // Takes `object` (not in any database yet) under the next handle of the seed; it is new and
    // stays open for write until its user closes it. eAlreadyInDb, eNullObjectPointer otherwise.
    Acad::ErrorStatus addAcDbObject(AcDbObjectId& id, AcDbObject* object);
    Acad::ErrorStatus addAcDbObject(AcDbObject* object);
    // For the drawing reader: takes `object` under the handle it has in the file (the seed's next
    // handle when `handle` is null), closed, neither new nor modified, owned by `ownerId`. A record
    // whose owner is a loaded symbol table of its kind joins that table, an entity whose owner is a
    // loaded block table record joins the end of its list, and the first table of each kind becomes
    // the database's table. Names are not checked here (files hold what they hold).
    // eDuplicateKey when another object has the handle (or when a second table of a kind arrives);
    // on failure the object stays the caller's.
    Acad::ErrorStatus loadAcDbObject(AcDbObjectId& id, AcDbObject* object, AcDbHandle handle,
                                     AcDbObjectId ownerId);
    // The id of `handle`. An unknown handle gives eUnknownHandle, unless createIfNotFound asks for
    // an id to be made for an object still to be loaded; the null handle gives eNullHandle.
    Acad::ErrorStatus getAcDbObjectId(AcDbObjectId& id, bool createIfNotFound,
                                      const AcDbHandle& handle, Adesk::UInt32 xRefId = 0);
    // Host-internal: the object of `id` without opening it (the drawing writer, extents of nested
    // blocks). Null for the null id, an id of another database or one without an object.
    AcDbObject* residentObject(AcDbObjectId id) const;

    // The next handle an added object gets ("$HANDSEED" of the file), unless that one is in use:
    // an added object takes the first free handle from the seed on. Every 64-bit value but 0 is a
    // handle; after the largest the count goes on at 1.
    AcDbHandle handseed() const { return m_handseed; }
    // eInvalidInput when `seed` is not above every handle in use.
    Acad::ErrorStatus setHandseed(const AcDbHandle& seed);
    // Host-internal, for a reader that numbers a file's objects without handles in order while
    // others carry their own: the next added object gets `next` or the first free handle above
    // it, whatever handles are in use beyond it.
    void setNextLoadedHandle(const AcDbHandle& next) { m_handseed = next; }

    AcDbObjectId blockTableId() const { return m_blockTableId; }
    AcDbObjectId layerTableId() const { return m_layerTableId; }
    AcDbObjectId viewTableId() const { return m_viewTableId; }
    AcDbObjectId viewportTableId() const { return m_viewportTableId; }
    AcDbObjectId regAppTableId() const { return m_regAppTableId; }
    // Open a table; eNullObjectId when the database has none.
    Acad::ErrorStatus getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode);
    Acad::ErrorStatus getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode);
    Acad::ErrorStatus getViewTable(AcDbViewTable*& table, AcDb::OpenMode mode);
    Acad::ErrorStatus getViewportTable(AcDbViewportTable*& table, AcDb::OpenMode mode);
    Acad::ErrorStatus getRegAppTable(AcDbRegAppTable*& table, AcDb::OpenMode mode);

    // The block table records "*Model_Space" and "*Paper_Space"; null ids when there are none.
    AcDbObjectId modelSpaceId() const { return m_modelSpaceId; }
    AcDbObjectId paperSpaceId() const { return m_paperSpaceId; }
    // Model space while tilemode is on (or when there is no paper space), else paper space.
    AcDbObjectId currentSpaceId() const;
    bool tilemode() const { return m_tilemode; }
    // A change of the current space counts as a change of the database (changeCount): what was
    // read of the current space no longer holds.
    void setTilemode(bool on);

    // The user coordinate system of model space ("$UCSORG", "$UCSXDIR", "$UCSYDIR") and of paper
    // space ("$PUCS..."). The setters refuse zero or parallel axes with eInvalidInput.
    AcGePoint3d ucsorg() const { return m_ucs.origin; }
    AcGeVector3d ucsxdir() const { return m_ucs.xAxis; }
    AcGeVector3d ucsydir() const { return m_ucs.yAxis; }
    Acad::ErrorStatus setUcs(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                             const AcGeVector3d& yAxis);
    AcGePoint3d pucsorg() const { return m_pucs.origin; }
    AcGeVector3d pucsxdir() const { return m_pucs.xAxis; }
    AcGeVector3d pucsydir() const { return m_pucs.yAxis; }
    Acad::ErrorStatus setPucs(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                              const AcGeVector3d& yAxis);

    // Drawing extents as the file's header records them ("$EXTMIN", "$EXTMAX").
    AcGePoint3d extmin() const { return m_extmin; }
    AcGePoint3d extmax() const { return m_extmax; }
    void setExtmin(const AcGePoint3d& point) { m_extmin = point; }
    void setExtmax(const AcGePoint3d& point) { m_extmax = point; }

    // The file's format version ("$ACADVER", such as "AC1015") and code page ("$DWGCODEPAGE",
    // such as "ANSI_1252"); empty when unknown.
    const wchar_t* acadVersion() const { return m_acadVersion.c_str(); }
    void setAcadVersion(const wchar_t* version) { m_acadVersion = version ? version : L""; }
    const wchar_t* dwgCodePage() const { return m_codePage.c_str(); }
    void setDwgCodePage(const wchar_t* codePage) { m_codePage = codePage ? codePage : L""; }
    // Full path of the file the drawing came from; empty for a drawing never read or saved.
    Acad::ErrorStatus getFilename(const wchar_t*& name) const;
    void setFilename(const wchar_t* name) { m_filename = name ? name : L""; }
    // Host-internal: what the reader kept of the file the drawing came from, for saving changes
    // back into it; null for a drawing not read from a file. The database owns it.
    AcDbFileOrigin* fileOrigin() const { return m_fileOrigin.get(); }
    void setFileOrigin(std::unique_ptr<AcDbFileOrigin> origin) { m_fileOrigin = std::move(origin); }

    // Objects added, changed or erased since the journal was last cleared, in the order of their
    // first change.
    void getChangedObjects(AcArray<AcDbObjectId>& ids) const;
    // Forgets the journal and the objects' new and modified marks (after the drawing was saved).
    void clearChangeJournal();
    // The number of objects the journal lists.
    std::size_t changedObjectCount() const { return m_journal.size(); }

    // Host-internal: the transactions that remember what objects opened for write were (null when
    // none does); the transaction manager sets itself.
    AcDbTransactionManager* transactionRecorder() const { return m_transactions; }
    void setTransactionRecorder(AcDbTransactionManager* manager) { m_transactions = manager; }
    // Host-internal: takes an object back out of the journal when an aborted transaction gives
    // back its state from before it was journaled.
    void restoreJournal(AcDbStub* stub, bool wasJournaled);

    // Adds what every drawing has and this one lacks: the five symbol tables, the block table
    // records "*Model_Space" and "*Paper_Space", the layer "0", the viewport "*Active" and the
    // registered application "ACAD". What it adds is new.
    Acad::ErrorStatus addMissingDefaults();

    // Host-internal: the database with the given serial, or null (entity names).
    static AcDbDatabase* fromSerial(std::int64_t serial);
    std::int64_t serial() const { return m_serial; }
    // Host-internal: grows with every object added to or loaded into the database and every
    // change an object of it notes (it never falls); while it stays, nothing in the database
    // changed, so that answers read from it may be kept.
    std::uint64_t changeCount() const { return m_changeCount; }

  private:
    friend class AcDbObject;

    struct CoordinateSystem
    {
        AcGePoint3d origin;
        AcGeVector3d xAxis = AcGeVector3d::kXAxis;
        AcGeVector3d yAxis = AcGeVector3d::kYAxis;
    };

    AcDbStub* stubFor(AcDbHandle handle, bool create);
    // The seed, moved past the handles in use; the handle the next object gets.
    AcDbHandle freeHandle();
    Acad::ErrorStatus takeObject(AcDbStub* stub, AcDbObject* object);
    Acad::ErrorStatus linkLoaded(AcDbObject* object, AcDbObjectId ownerId);
    void noteTable(AcDbObject* object);
    void noteSpace(AcDbObject* object);
    void journal(AcDbStub* stub);
    AcDbObjectId addDefaultTable(AcDbObjectId& slot, AcDbSymbolTable* table);
    template <typename Table>
    Acad::ErrorStatus openTable(AcDbObjectId id, Table*& table, AcDb::OpenMode mode);
    static Acad::ErrorStatus setCoordinateSystem(CoordinateSystem& system,
                                                 const AcGePoint3d& origin,
                                                 const AcGeVector3d& xAxis,
                                                 const AcGeVector3d& yAxis);

    // The entries, in one chunked store (a drawing has one per object: a million allocations of
    // their own are spared), and by handle.
    std::deque<AcDbStub> m_stubStorage;
    std::unordered_map<std::uint64_t, AcDbStub*> m_stubs;
    std::vector<AcDbStub*> m_journal;
    AcDbHandle m_handseed{1};
    AcDbObjectId m_blockTableId;
    AcDbObjectId m_layerTableId;
    AcDbObjectId m_viewTableId;
    AcDbObjectId m_viewportTableId;
    AcDbObjectId m_regAppTableId;
    AcDbObjectId m_modelSpaceId;
    AcDbObjectId m_paperSpaceId;
    bool m_tilemode = true;
    CoordinateSystem m_ucs;
    CoordinateSystem m_pucs;
    AcGePoint3d m_extmin;
    AcGePoint3d m_extmax;
    std::wstring m_acadVersion;
    std::wstring m_codePage;
    std::wstring m_filename;
    std::unique_ptr<AcDbFileOrigin> m_fileOrigin;
    std::int64_t m_serial;
    std::uint64_t m_changeCount = 0;
    AcDbTransactionManager* m_transactions = nullptr;
};
