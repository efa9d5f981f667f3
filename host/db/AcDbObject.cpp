/*
 * Keeps the open state, change marks and extended data that drawing objects share. Opens, closes,
 * upgrades and downgrades all go through changeOpenState, which swaps one atomic word, so they may
 * race between threads; the other fields have no such protection and rely on the write open. A
 * setter passes assertWriteEnabled, which marks the object and journals its stub before the field
 * changes. A new write open is reported to the transaction recorder, and undoState and
 * restoreUndoState carry the fields an abort puts back.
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
    // Comes before the write check, so asking for the state the object already has needs no open
    // and leaves no change mark.
    if (m_erased == erasing)
        return erasing ? Acad::eWasErased : Acad::eOk;
    if (!inDatabase())
        return Acad::eNotInDatabase;
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    m_erased = erasing;
    return Acad::eOk;
}

// May call `change` several times: a failed exchange reloads `state` and the loop decides afresh.
// `change` must therefore work from its arguments alone, and anything it captures must be
// overwritten on each run. Release on success lets the next thread to open the object see what was
// written before a close.
template <typename Change> Acad::ErrorStatus AcDbObject::changeOpenState(Change change)
{
    std::uint32_t state = m_openState.load(std::memory_order_relaxed);
    for (;;)
    {
        std::uint32_t next = state;
        if (const Acad::ErrorStatus status = change(state, next); status != Acad::eOk)
            return status;
        if (m_openState.compare_exchange_weak(state, next, std::memory_order_acq_rel,
                                              std::memory_order_relaxed))
            return Acad::eOk;
    }
}

Acad::ErrorStatus AcDbObject::open(AcDb::OpenMode mode)
{
    switch (mode)
    {
    case AcDb::kForRead:
        return changeOpenState(
            [](std::uint32_t state, std::uint32_t& next)
            {
                if (isWriter(state))
                    return Acad::eWasOpenForWrite;
                // The limit of 256 stays below the mask's 511, so adding a reader cannot carry
                // into the writer bit.
                if (readers(state) >= static_cast<std::uint32_t>(kMaxReaders))
                    return Acad::eAtMaxReaders;
                next = state + 1;
                return Acad::eOk;
            });
    case AcDb::kForWrite:
    {
        const Acad::ErrorStatus status = changeOpenState(
            [](std::uint32_t state, std::uint32_t& next)
            {
                if (isWriter(state))
                    return Acad::eWasOpenForWrite;
                if (readers(state) > 0)
                    return Acad::eWasOpenForRead;
                next = state | kWriterBit;
                return Acad::eOk;
            });
        // Reported after the exchange has succeeded but before the caller can change anything, so
        // the recorder meets the object still unchanged.
        if (status == Acad::eOk)
            noteWriteOpen();
        return status;
    }
    case AcDb::kForNotify:
        // Notification opens exclude nobody, so a plain add is enough and no state is refused.
        m_openState.fetch_add(kNotifierUnit, std::memory_order_acq_rel);
        return Acad::eOk;
    }
    return Acad::eInvalidInput;
}

Acad::ErrorStatus AcDbObject::close()
{
    if (!inDatabase())
        return Acad::eNotInDatabase;
    return changeOpenState(
        [](std::uint32_t state, std::uint32_t& next)
        {
            // The word counts opens without knowing who holds them. With one notification and two
            // readers (0x402), successive closes give 0x002, 0x001 and 0, and a fourth returns
            // eNotOpen.
            if (notifiers(state) > 0)
                next = state - kNotifierUnit;
            else if (isWriter(state))
                next = state & ~kWriterBit;
            else if (readers(state) > 0)
                next = state - 1;
            else
                return Acad::eNotOpen;
            return Acad::eOk;
        });
}

Acad::ErrorStatus AcDbObject::upgradeOpen()
{
    if (!inDatabase())
        return Acad::eOk;
    bool wasWriter = false;
    const Acad::ErrorStatus status = changeOpenState(
        [&wasWriter](std::uint32_t state, std::uint32_t& next)
        {
            wasWriter = isWriter(state);
            if (wasWriter)
                return Acad::eOk;
            if (readers(state) == 0)
                return Acad::eNotOpenForRead;
            if (readers(state) > 1)
                return Acad::eHadMultipleReaders;
            // Exchanges the sole reader for the writer bit and keeps notification opens: 0x401
            // becomes 0x600.
            next = (state & ~kReaderMask) | kWriterBit;
            return Acad::eOk;
        });
    if (status == Acad::eOk && !wasWriter)
        noteWriteOpen();
    return status;
}

// Needs a stub: upgradeOpen returns early for an object outside a database.
void AcDbObject::noteWriteOpen()
{
    if (AcDbTransactionManager* transactions = m_stub->database->transactionRecorder())
        transactions->noteWriteOpen(*this);
}

AcDbObject::UndoState AcDbObject::undoState() const
{
    return UndoState{.erased = m_erased,
                     .modified = m_modified,
                     .modifiedXData = m_modifiedXData,
                     .journaled = m_stub != nullptr && m_stub->journaled,
                     .owner = m_ownerId,
                     .xdata = xDataGroups()};
}

void AcDbObject::restoreUndoState(const UndoState& state)
{
    m_erased = state.erased;
    m_modified = state.modified;
    m_modifiedXData = state.modifiedXData;
    m_ownerId = state.owner;
    // An empty set goes back to a null pointer, the form that stands for no extended data.
    if (state.xdata.empty())
        m_xdata.reset();
    else
        m_xdata = std::make_unique<AcDbXData>(state.xdata);
    if (m_stub != nullptr)
        m_stub->database->restoreJournal(m_stub, state.journaled);
}

Acad::ErrorStatus AcDbObject::downgradeOpen()
{
    return changeOpenState(
        [](std::uint32_t state, std::uint32_t& next)
        {
            if (!isWriter(state))
                return Acad::eNotOpenForWrite;
            next = (state & ~(kWriterBit | kReaderMask)) | 1;
            return Acad::eOk;
        });
}

bool AcDbObject::assertWriteEnabled()
{
    if (!isWriteEnabled())
        return false;
    noteChange(false);
    return true;
}

void AcDbObject::noteChange(bool xdata)
{
    // Outside a database there is no file to splice into; the marks start once the object is in.
    if (!inDatabase())
        return;
    m_modified = true;
    // Once set, the mark survives later changes that leave the extended data alone.
    m_modifiedXData = m_modifiedXData || xdata;
    m_stub->database->journal(m_stub);
}

const AcDbXData& AcDbObject::xDataGroups() const
{
    // One shared empty set lets callers take a reference even when the object has no data.
    static const AcDbXData none;
    return m_xdata != nullptr ? *m_xdata : none;
}

resbuf* AcDbObject::xData(const wchar_t* appName) const
{
    return xDataGroups().chain(appName);
}

Acad::ErrorStatus AcDbObject::setXData(const resbuf* xdata)
{
    // Checks without assertWriteEnabled, which would mark the object as changed even if the chain
    // is then rejected; noteChange follows once the data are stored.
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
        for (const AcDbXDataGroup& group : groups)
            if (apps == nullptr || !apps->has(group.appName.c_str()))
                return Acad::eRegappIdNotFound;
    }
    if (m_xdata == nullptr)
        m_xdata = std::make_unique<AcDbXData>();
    m_xdata->replace(std::move(groups));
    if (m_xdata->empty())
        m_xdata.reset();
    noteChange(true);
    return Acad::eOk;
}
