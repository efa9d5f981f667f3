/*
 * Tests what nested transactions undo and what they keep. Helpers write and read one number in a
 * line's extended data through ordinary opens, so a test can follow the value as transactions
 * start, end and abort. Ending a transaction keeps its changes but leaves them open to an abort of
 * the one around it. An abort must also restore the change journal and the erased state of
 * objects.
 */
#include <gtest/gtest.h>

#include "host/db/AcDbBlockTableRecord.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbHostApplicationServices.h"
#include "host/db/AcDbLine.h"
#include "host/db/AcDbTransactionManager.h"
#include "host/db/AdsCodes.h"
#include "host/db/acdbOpen.h"
#include "host/db/acdbRegApp.h"
#include "host/db/acutRb.h"

namespace
{
class Transactions : public ::testing::Test
{
  protected:
    // The line is made before any transaction starts and the journal is cleared, so a test begins
    // with no stored value and nothing to save.
    void SetUp() override
    {
        acdbHostApplicationServices()->setWorkingDatabase(&db);
        ASSERT_EQ(acdbRegApp(L"VRML_Application"), RTNORM);
        AcDbBlockTableRecord* space = nullptr;
        ASSERT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        auto* line = new AcDbLine;
        ASSERT_EQ(space->appendAcDbEntity(lineId, line), Acad::eOk);
        line->close();
        space->close();
        db.clearChangeJournal();
    }
    void TearDown() override { acdbHostApplicationServices()->setWorkingDatabase(nullptr); }

    // Writes one 1070 value under the application.
    void writeValue(short value)
    {
        AcDbObject* object = nullptr;
        ASSERT_EQ(acdbOpenAcDbObject(object, lineId, AcDb::kForWrite), Acad::eOk);
        resbuf* chain = acutNewRb(AcDb::kDxfRegAppName);
        acutNewString(L"VRML_Application", chain->resval.rstring);
        chain->rbnext = acutNewRb(AcDb::kDxfXdInteger16);
        chain->rbnext->resval.rint = value;
        EXPECT_EQ(object->setXData(chain), Acad::eOk);
        // setXData() keeps its own copy, so the chain is still the caller's to free.
        acutRelRb(chain);
        object->close();
    }
    // The stored value, or -1 without data.
    int storedValue()
    {
        AcDbObject* object = nullptr;
        EXPECT_EQ(acdbOpenAcDbObject(object, lineId, AcDb::kForRead), Acad::eOk);
        resbuf* chain = object->xData(L"VRML_Application");
        // Covers both a missing chain and one with only a name. Since -1 means no data, tests
        // store positive values. Releasing a null chain afterwards is allowed.
        const int value = chain && chain->rbnext ? chain->rbnext->resval.rint : -1;
        acutRelRb(chain);
        object->close();
        return value;
    }

    AcDbDatabase db;
    // Declared after db, which it refers to, so it is built later and destroyed earlier.
    AcDbTransactionManager transactions{db};
    AcDbObjectId lineId;
};

TEST_F(Transactions, AbortGivesBackExtendedDataAndLeavesNothingToSave)
{
    transactions.startTransaction();
    // Two writes to the same line count as one changed object. The abort must go back to the state
    // before the first write, with no data, and not merely to 5.
    writeValue(5);
    writeValue(6);
    EXPECT_EQ(db.changedObjectCount(), 1u);
    ASSERT_EQ(transactions.abortTransaction(), Acad::eOk);
    EXPECT_EQ(storedValue(), -1);
    // The journal is as before: a save has nothing to write.
    EXPECT_EQ(db.changedObjectCount(), 0u);
    AcDbObject* object = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(object, lineId, AcDb::kForRead), Acad::eOk);
    EXPECT_FALSE(object->isModified());
    EXPECT_FALSE(object->isModifiedXData());
    object->close();
}

TEST_F(Transactions, EndKeepsChangesAndOuterAbortUndoesEndedInnerOnes)
{
    // This value is written outside any transaction, so no abort reaches it. The outer transaction
    // writes 2 and the inner one 3; ending the inner keeps 3, and aborting the outer skips past 2
    // to 1.
    writeValue(1);
    transactions.startTransaction();
    writeValue(2);
    transactions.startTransaction();
    writeValue(3);
    EXPECT_EQ(transactions.numActiveTransactions(), 2);
    ASSERT_EQ(transactions.endTransaction(), Acad::eOk);
    EXPECT_EQ(storedValue(), 3);
    ASSERT_EQ(transactions.abortTransaction(), Acad::eOk);
    EXPECT_EQ(storedValue(), 1);

    transactions.startTransaction();
    writeValue(4);
    ASSERT_EQ(transactions.endTransaction(), Acad::eOk);
    EXPECT_EQ(storedValue(), 4);
    // With no transaction left, both calls report an error, and the value kept above is out of
    // their reach.
    EXPECT_EQ(transactions.endTransaction(), Acad::eNoActiveTransactions);
    EXPECT_EQ(transactions.abortTransaction(), Acad::eNoActiveTransactions);
}

TEST_F(Transactions, AbortErasesObjectsAddedAndRestoresErasedOnes)
{
    transactions.startTransaction();
    AcDbObject* object = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(object, lineId, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(object->erase(), Acad::eOk);
    object->close();
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* added = new AcDbLine;
    AcDbObjectId addedId;
    ASSERT_EQ(space->appendAcDbEntity(addedId, added), Acad::eOk);
    added->close();
    space->close();
    ASSERT_EQ(transactions.abortTransaction(), Acad::eOk);
    // residentObject() fetches the object without an open, since a plain open of an erased one
    // would fail. The added line is not removed: it stays in the database marked as erased, and
    // its id still finds it.
    EXPECT_FALSE(db.residentObject(lineId)->isErased());
    EXPECT_TRUE(db.residentObject(addedId)->isErased());
}
} // namespace
