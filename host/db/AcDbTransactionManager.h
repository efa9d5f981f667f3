#pragma once
#include <memory>
#include <vector>

#include "host/db/AcDbObjectId.h"
#include "host/rx/AcadStatus.h"

class AcDbDatabase;
class AcDbObject;

// One transaction: the objects it saw opened for write, with their state from before.
class AcTransaction
{
  public:
    AcTransaction() = default;
    AcTransaction(const AcTransaction&) = delete;
    AcTransaction& operator=(const AcTransaction&) = delete;
    ~AcTransaction();

  private:
    friend class AcDbTransactionManager;
    struct Saved;
    std::vector<std::unique_ptr<Saved>> m_saved;
    std::vector<AcDbObjectId> m_added;
};

// The transactions of one database, nested: the last started is the top one.
//
// While a transaction is open, every object of the database opened for write (or upgraded to
// write) has its state from before the first such open remembered by the top transaction: whether
// it is erased, its extended data, its change marks. Objects added to the database meanwhile are
// remembered as new. Aborting the top transaction puts every remembered object back as it was and
// erases the new ones; ending it hands what it remembered to the transaction below, so that
// aborting that one undoes the inner work too. Geometry and other properties of an entity are not
// part of the remembered state: commands change objects through their extended data.
class AcDbTransactionManager
{
  public:
    explicit AcDbTransactionManager(AcDbDatabase& database);
    ~AcDbTransactionManager();
    AcDbTransactionManager(const AcDbTransactionManager&) = delete;
    AcDbTransactionManager& operator=(const AcDbTransactionManager&) = delete;

    // Starts a transaction inside the top one (or the first) and returns it.
    AcTransaction* startTransaction();
    // Ends the top transaction keeping its changes; eNoActiveTransactions when none is open.
    Acad::ErrorStatus endTransaction();
    // Ends the top transaction undoing its changes; eNoActiveTransactions when none is open.
    Acad::ErrorStatus abortTransaction();

    int numActiveTransactions() const { return static_cast<int>(m_open.size()); }
    AcTransaction* topTransaction() const { return m_open.empty() ? nullptr : m_open.back().get(); }

    // Host-internal: called by the database.
    void noteWriteOpen(AcDbObject& object);
    void noteAdded(AcDbObjectId id);

  private:
    AcDbDatabase& m_database;
    std::vector<std::unique_ptr<AcTransaction>> m_open;
};
