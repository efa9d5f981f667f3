/*
 * Walks its own copy of a record's entity ids, so entities appended meanwhile are not met. The
 * index is the whole position, and any value past the end means done, whichever direction led
 * there.
 */
#include "host/db/AcDbBlockTableRecordIterator.h"

#include "host/db/AcDbEntity.h"

AcDbBlockTableRecordIterator::AcDbBlockTableRecordIterator(std::vector<AcDbObjectId> ids,
                                                           bool atBeginning, bool skipErased)
    : m_ids(std::move(ids))
{
    start(atBeginning, skipErased);
}

void AcDbBlockTableRecordIterator::start(bool atBeginning, bool skipErased)
{
    // With three ids the walk starts at 0, or at 2 when going backwards; an empty list starts at
    // 0, which done() already counts as the end.
    m_index = atBeginning || m_ids.empty() ? 0 : m_ids.size() - 1;
    if (skipErased)
        skipErasedFrom(atBeginning);
}

bool AcDbBlockTableRecordIterator::done() const
{
    return m_index >= m_ids.size();
}

void AcDbBlockTableRecordIterator::step(bool forward, bool skipErased)
{
    if (done())
        return;
    // Stepping back from the first entity wraps the unsigned index past the end, which is done().
    m_index = forward ? m_index + 1 : m_index - 1;
    if (skipErased)
        skipErasedFrom(forward);
}

void AcDbBlockTableRecordIterator::skipErasedFrom(bool forward)
{
    // Running out backwards wraps the index too, so the same done() test ends the loop both ways.
    while (!done() && m_ids[m_index].isErased())
        m_index = forward ? m_index + 1 : m_index - 1;
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntityId(AcDbObjectId& id) const
{
    id = done() ? AcDbObjectId() : m_ids[m_index];
    return done() ? Acad::eInvalidOpenState : Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntity(AcDbEntity*& entity, AcDb::OpenMode mode,
                                                          bool openErased) const
{
    entity = nullptr;
    if (done())
        return Acad::eInvalidOpenState;
    return acdbOpenObject(entity, m_ids[m_index], mode, openErased);
}
