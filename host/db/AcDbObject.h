#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "host/db/AcDb.h"
#include "host/db/AcDbClassMembers.h"
#include "host/db/AcDbObjectId.h"
#include "host/db/AcDbXData.h"
#include "host/db/resbuf.h"
#include "host/rx/AcRxObject.h"

class AcDbDatabase;

// Every object of a drawing database. An object is made with new and handed to a database
// (AcDbDatabase::addAcDbObject, AcDbBlockTableRecord::appendAcDbEntity, AcDbSymbolTable::add, or
// loadAcDbObject while a file is read), which owns it from then on: it is reached through its id
// with acdbOpenObject and given back with close(), never deleted by its user.
//
// Opening: any number of readers (up to kMaxReaders), or one writer; notification opens go along
// with either. Opening and closing are safe from several threads at once (an export tessellates
// on every processor, each opening block records and layers for read); changing an object is not.
// Changes need a write open (assertWriteEnabled); an object not yet in a database may always be
// changed. Every change of an object that came from a file is noted for the file's writer
// (isModified, isModifiedXData, the database's change journal); objects added later are new.
class AcDbObject : public AcRxObject
{
    ACDB_DECLARE_MEMBERS(AcDbObject)

  public:
    static constexpr int kMaxReaders = 256;

    AcDbObject() = default;
    AcDbObject(const AcDbObject&) = delete;
    AcDbObject& operator=(const AcDbObject&) = delete;
    ~AcDbObject() override;

    // The null id while the object is not in a database.
    AcDbObjectId objectId() const;
    AcDbObjectId ownerId() const { return m_ownerId; }
    // Sets the owner (a table for a record, a block table record for an entity). Needs a write
    // open.
    virtual Acad::ErrorStatus setOwnerId(AcDbObjectId owner);
    // The null handle while the object is not in a database.
    AcDbHandle handle() const { return objectId().handle(); }
    void getAcDbHandle(AcDbHandle& result) const { result = handle(); }
    // Null while the object is not in a database.
    AcDbDatabase* database() const;

    bool isErased() const { return m_erased; }
    // Erases (or, with false, restores) the object. Needs a write open. Erased objects stay in the
    // database; opening them needs openErased.
    Acad::ErrorStatus erase(bool erasing = true);

    bool isReadEnabled() const { return readers(openState()) > 0 || isWriter(openState()); }
    bool isWriteEnabled() const { return isWriter(openState()) || !inDatabase(); }
    bool isNotifyEnabled() const { return notifiers(openState()) > 0; }
    // Open in any mode.
    bool isOpen() const { return openState() != 0; }
    // Ends one open: a notification open first, else the write open, else one read open.
    // eNotInDatabase for an object outside a database, eNotOpen when it is not open.
    Acad::ErrorStatus close();
    // Turns the caller's read open into a write open: eHadMultipleReaders when others read it too,
    // eNotOpenForRead when it is not open for read. Already open for write: eOk.
    Acad::ErrorStatus upgradeOpen();
    // Turns a write open into a read open; eNotOpenForWrite when it is not open for write.
    Acad::ErrorStatus downgradeOpen();

    // Added to its database after the file was read (or to a database not read from a file).
    bool isNewObject() const { return m_new; }
    // Changed since it was read or added.
    bool isModified() const { return m_modified; }
    // Its extended data changed.
    bool isModifiedXData() const { return m_modifiedXData; }

    // A new chain of the extended data of application `appName` (starting with its 1001 item), or
    // of every application when `appName` is null; null when there is none. The caller releases the
    // chain with acutRelRb. Application names compare without regard to case.
    resbuf* xData(const wchar_t* appName = nullptr) const;
    // Stores the chain's data, application by application: each 1001 group replaces that
    // application's data, a 1001 item alone removes it, and the data of applications not named
    // stay. The chain is checked whole first (AcDbXData::parse); on any error nothing changes.
    // Needs a write open. In a database every application must be registered in its APPID table
    // (acdbRegApp), else eRegappIdNotFound.
    Acad::ErrorStatus setXData(const resbuf* xdata);
    // The stored groups, for the drawing writer.
    const AcDbXData& xDataGroups() const;

    // Host-internal: what an aborted transaction gives back to an object it saw opened for write.
    struct UndoState
    {
        bool erased = false;
        bool modified = false;
        bool modifiedXData = false;
        bool journaled = false;
        AcDbObjectId owner;
        AcDbXData xdata;
    };
    UndoState undoState() const;
    void restoreUndoState(const UndoState& state);

  protected:
    // True when the object may be changed now, and then records that it changed. Setters call it
    // first and change nothing when it returns false.
    bool assertWriteEnabled();

  private:
    friend class AcDbDatabase;
    friend Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& object, AcDbObjectId id,
                                                AcDb::OpenMode mode, bool openErased);

    // The opens in one word, so that each open and close is one atomic step: the readers in the
    // low bits, then the writer bit, then the notification opens.
    static constexpr std::uint32_t kReaderMask = 0x1FF; // holds kMaxReaders
    static constexpr std::uint32_t kWriterBit = 0x200;
    static constexpr std::uint32_t kNotifierUnit = 0x400;
    static_assert(kMaxReaders <= kReaderMask);
    static std::uint32_t readers(std::uint32_t state) { return state & kReaderMask; }
    static bool isWriter(std::uint32_t state) { return (state & kWriterBit) != 0; }
    static std::uint32_t notifiers(std::uint32_t state) { return state / kNotifierUnit; }
    std::uint32_t openState() const { return m_openState.load(std::memory_order_acquire); }
    // Replaces the open state by change(state) in one atomic step; `change` answers the new
    // state, or an error to leave it as it is.
    template <typename Change> Acad::ErrorStatus changeOpenState(Change change);

    bool inDatabase() const { return m_stub != nullptr; }
    Acad::ErrorStatus open(AcDb::OpenMode mode);
    void noteWriteOpen();
    void noteChange(bool xdata);

    // A drawing holds a million objects, most without extended data: the data are kept apart
    // (null while there are none), and the fields are ordered so that the object's last bytes are
    // free for a derived class's first fields.
    AcDbStub* m_stub = nullptr;
    AcDbObjectId m_ownerId;
    std::unique_ptr<AcDbXData> m_xdata;
    std::atomic<std::uint32_t> m_openState{0};
    bool m_erased = false;
    bool m_new = false;
    bool m_modified = false;
    bool m_modifiedXData = false;
};
