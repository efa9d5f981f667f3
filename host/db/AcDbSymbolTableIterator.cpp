/*
 * Walks a private list of ids with one unsigned index, where any index at or past the list's size
 * means done. Later additions to the table are therefore not visited, while the erased state is
 * read afresh at each start or step that skips erased records.
 */
#include "host/db/AcDbSymbolTableIterator.h"

#include "host/db/AcDbSymbolTableRecord.h"

AcDbSymbolTableIterator::AcDbSymbolTableIterator(std::vector<AcDbObjectId> ids, bool atBeginning,
                                                 bool skipErased)
    : m_ids(std::move(ids))
{
    start(atBeginning, skipErased);
}

void AcDbSymbolTableIterator::start(bool atBeginning, bool skipErased)
{
    // With three ids a backward walk starts at index 2; an empty list gives 0, which already
    // counts as done.
    m_index = atBeginning || m_ids.empty() ? 0 : m_ids.size() - 1;
    if (skipErased)
        skipErasedFrom(atBeginning);
}

bool AcDbSymbolTableIterator::done() const
{
    return m_index >= m_ids.size();
}

void AcDbSymbolTableIterator::step(bool forward, bool skipErased)
{
    if (done())
        return;
    // Stepping back from the first record runs off the end, which the unsigned index wraps past
    // size.
    m_index = forward ? m_index + 1 : m_index - 1;
    if (skipErased)
        skipErasedFrom(forward);
}

void AcDbSymbolTableIterator::skipErasedFrom(bool forward)
{
    // Going backwards over erased records down to index 0, the next decrement wraps to a huge
    // value and done() ends the loop.
    while (!done() && m_ids[m_index].isErased())
        m_index = forward ? m_index + 1 : m_index - 1;
}

Acad::ErrorStatus AcDbSymbolTableIterator::getRecordId(AcDbObjectId& id) const
{
    // When done, current() yields the null id, so the caller never keeps a stale one.
    id = current();
    return done() ? Acad::eInvalidOpenState : Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableIterator::getRecord(AcDbSymbolTableRecord*& record,
                                                     AcDb::OpenMode mode,
                                                     bool openErasedRecord) const
{
    record = nullptr;
    if (done())
        return Acad::eInvalidOpenState;
    return acdbOpenObject(record, current(), mode, openErasedRecord);
}
