/*
 * Decides when a database object may be changed and records that it was. Opening and closing keep
 * a reader count, a writer flag and a notifier count, and readers and a writer exclude each other.
 * A granted write open is announced to the transaction recorder, if there is one; later changes go
 * through noteChange, which sets the marks and journals the stub. undoState and restoreUndoState
 * carry the marks, owner and xdata out and back.
 */
#include "host/db/AcDbObject.h"

#include <vector>

#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbRegAppTable.h"
#include "host/db/AcDbStub.h"
#include "host/db/AcDbTransactionManager.h"

AcDbObject::~AcDbObject() = default;

AcDbObjectId AcDbObject::objectId() const
{
    return AcDbObjectId(m_stub);
}

AcDbDatabase* AcDbObject::database() const
{
    return m_stub ? m_stub->database : nullptr;
}

Acad::ErrorStatus AcDbObject::setOwnerId(AcDbObjectId owner)
{
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    m_ownerId = owner;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::erase(bool erasing)
{
    // Erasing twice is an error, but restoring an object that is not erased succeeds. Both answers
    // come before the write check and change nothing.
    if (m_erased == erasing)
        return erasing ? Acad::eWasErased : Acad::eOk;
    if (!inDatabase())
        return Acad::eNotInDatabase;
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    // Only the mark changes, which is why erase(false) can bring the object back.
    m_erased = erasing;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::open(AcDb::OpenMode mode)
{
    switch (mode)
    {
    case AcDb::kForRead:
        if (m_writer)
            return Acad::eWasOpenForWrite;
        if (m_readers >= kMaxReaders)
            return Acad::eAtMaxReaders;
        ++m_readers;
        return Acad::eOk;
    case AcDb::kForWrite:
        if (m_writer)
            return Acad::eWasOpenForWrite;
        if (m_readers > 0)
            return Acad::eWasOpenForRead;
        m_writer = true;
        noteWriteOpen();
        return Acad::eOk;
    case AcDb::kForNotify:
        // Succeeds whether or not there are readers or a writer.
        ++m_notifiers;
        return Acad::eOk;
    }
    return Acad::eInvalidInput;
}

Acad::ErrorStatus AcDbObject::close()
{
    if (!inDatabase())
        return Acad::eNotInDatabase;
    // Each close undoes one open, notifiers first: with a writer and one notifier, the first close
    // drops the notifier and the second the writer.
    if (m_notifiers > 0)
        --m_notifiers;
    else if (m_writer)
        m_writer = false;
    else if (m_readers > 0)
        --m_readers;
    else
        return Acad::eNotOpen;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::upgradeOpen()
{
    if (m_writer || !inDatabase())
        return Acad::eOk;
    if (m_readers == 0)
        return Acad::eNotOpenForRead;
    // A sole reader's open becomes the write open itself; with two, the other would still be
    // reading.
    if (m_readers > 1)
        return Acad::eHadMultipleReaders;
    m_readers = 0;
    m_writer = true;
    noteWriteOpen();
    return Acad::eOk;
}

void AcDbObject::noteWriteOpen()
{
    // Runs as the write open is granted, before the caller can change anything. m_stub must be
    // set.
    if (AcDbTransactionManager* transactions = m_stub->database->transactionRecorder())
        transactions->noteWriteOpen(*this);
}

AcDbObject::UndoState AcDbObject::undoState() const
{
    // The journaled flag lives in the stub, not in the object, and counts as false without one.
    return UndoState{.erased = m_erased,
                     .modified = m_modified,
                     .modifiedXData = m_modifiedXData,
                     .journaled = m_stub != nullptr && m_stub->journaled,
                     .owner = m_ownerId,
                     .xdata = m_xdata};
}

void AcDbObject::restoreUndoState(const UndoState& state)
{
    m_erased = state.erased;
    m_modified = state.modified;
    m_modifiedXData = state.modifiedXData;
    m_ownerId = state.owner;
    m_xdata = state.xdata;
    if (m_stub != nullptr)
        m_stub->database->restoreJournal(m_stub, state.journaled);
}

Acad::ErrorStatus AcDbObject::downgradeOpen()
{
    if (!m_writer)
        return Acad::eNotOpenForWrite;
    m_writer = false;
    // The write open turns into one read open, so the caller still owes a close.
    m_readers = 1;
    return Acad::eOk;
}

bool AcDbObject::assertWriteEnabled()
{
    if (!isWriteEnabled())
        return false;
    // Success has a side effect: the object is marked modified and journaled. Call this only when
    // a change follows, after the input checks.
    noteChange(false);
    return true;
}

void AcDbObject::noteChange(bool xdata)
{
    // Outside a database there is no file to splice into; the marks start once the object is in.
    if (!inDatabase())
        return;
    m_modified = true;
    // Once set, the xdata mark survives later ordinary changes, which pass false.
    m_modifiedXData = m_modifiedXData || xdata;
    m_stub->database->journal(m_stub);
}

resbuf* AcDbObject::xData(const wchar_t* appName) const
{
    return m_xdata.chain(appName);
}

Acad::ErrorStatus AcDbObject::setXData(const resbuf* xdata)
{
    // Unlike assertWriteEnabled, this test leaves no mark, because parsing or the name check may
    // still refuse the data. noteChange follows once the groups are replaced.
    if (!isWriteEnabled())
        return Acad::eNotOpenForWrite;
    std::vector<AcDbXDataGroup> groups;
    if (Acad::ErrorStatus status = AcDbXData::parse(xdata, groups); status != Acad::eOk)
        return status;
    if (AcDbDatabase* db = database())
    {
        // Data of an application the drawing does not know would be written under a name its
        // APPID table lacks, which readers of the file reject.
        const AcDbRegAppTable* apps =
            AcDbRegAppTable::cast(db->residentObject(db->regAppTableId()));
        // One unknown name refuses the whole list before m_xdata is touched. Without a table,
        // every name counts as unknown.
        for (const AcDbXDataGroup& group : groups)
            if (apps == nullptr || !apps->has(group.appName.c_str()))
                return Acad::eRegappIdNotFound;
    }
    m_xdata.replace(std::move(groups));
    noteChange(true);
    return Acad::eOk;
}
