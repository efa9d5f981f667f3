/*
 * Keeps a stack of nested transactions, each holding the earlier states of objects opened for
 * write and the ids of objects added. The manager registers itself as the database's recorder, and
 * notes go to the innermost transaction only. Ending a transaction hands its notes to the one
 * around it; aborting puts the saved states back and marks the added objects erased.
 */
#include "host/db/AcDbTransactionManager.h"

#include <algorithm>

#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbObject.h"

struct AcTransaction::Saved
{
    AcDbObjectId id;
    AcDbObject::UndoState state;
};

// Defined here, where Saved is complete, because destroying the saved entries needs the full type.
AcTransaction::~AcTransaction() = default;

AcDbTransactionManager::AcDbTransactionManager(AcDbDatabase& database) : m_database(database)
{
    m_database.setTransactionRecorder(this);
}

AcDbTransactionManager::~AcDbTransactionManager()
{
    // Clears only its own registration, leaving another manager that has since taken the place
    // untouched.
    if (m_database.transactionRecorder() == this)
        m_database.setTransactionRecorder(nullptr);
}

AcTransaction* AcDbTransactionManager::startTransaction()
{
    m_open.push_back(std::make_unique<AcTransaction>());
    return m_open.back().get();
}

Acad::ErrorStatus AcDbTransactionManager::endTransaction()
{
    if (m_open.empty())
        return Acad::eNoActiveTransactions;
    std::unique_ptr<AcTransaction> ended = std::move(m_open.back());
    m_open.pop_back();
    // Changes were made directly in the objects, so ending the outermost transaction just drops
    // its notes.
    if (m_open.empty())
        return Acad::eOk;
    // The outer transaction keeps its own, earlier, state of an object both saw.
    AcTransaction& outer = *m_open.back();
    for (auto& saved : ended->m_saved)
    {
        const bool known = std::any_of(outer.m_saved.begin(), outer.m_saved.end(),
                                       [&](const auto& mine) { return mine->id == saved->id; });
        if (!known)
            outer.m_saved.push_back(std::move(saved));
    }
    // Added ids move outwards too, so aborting the outer transaction also erases objects added in
    // the inner one.
    outer.m_added.insert(outer.m_added.end(), ended->m_added.begin(), ended->m_added.end());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbTransactionManager::abortTransaction()
{
    if (m_open.empty())
        return Acad::eNoActiveTransactions;
    std::unique_ptr<AcTransaction> aborted = std::move(m_open.back());
    m_open.pop_back();
    // Later changes first, so that each object ends as it was before the first of them.
    for (auto saved = aborted->m_saved.rbegin(); saved != aborted->m_saved.rend(); ++saved)
        if (AcDbObject* object = m_database.residentObject((*saved)->id))
            object->restoreUndoState((*saved)->state);
    // Runs after the states are restored: an object added in an outer transaction and changed in
    // an inner one has a saved state with erased false, which must not win.
    for (const AcDbObjectId id : aborted->m_added)
        if (AcDbObject* object = m_database.residentObject(id))
        {
            AcDbObject::UndoState erased = object->undoState();
            erased.erased = true;
            object->restoreUndoState(erased);
        }
    return Acad::eOk;
}

void AcDbTransactionManager::noteWriteOpen(AcDbObject& object)
{
    if (m_open.empty())
        return;
    AcTransaction& top = *m_open.back();
    const AcDbObjectId id = object.objectId();
    // An object added in this transaction needs no saved state, since an abort erases it anyway.
    if (std::find(top.m_added.begin(), top.m_added.end(), id) != top.m_added.end())
        return;
    // The first state saved in a transaction is kept; later write opens would save values already
    // changed.
    for (const auto& saved : top.m_saved)
        if (saved->id == id)
            return;
    top.m_saved.push_back(std::make_unique<AcTransaction::Saved>(
        AcTransaction::Saved{.id = id, .state = object.undoState()}));
}

void AcDbTransactionManager::noteAdded(AcDbObjectId id)
{
    if (!m_open.empty())
        m_open.back()->m_added.push_back(id);
}
