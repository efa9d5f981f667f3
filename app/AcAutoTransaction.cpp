/*
 * Runs a command body inside a drawing transaction and turns its outcome into keep or roll back.
 * runCommandBody creates the guard object, calls the body and passes the outcome to setAbort; the
 * guard's destructor then ends or aborts the transaction.
 */
#include "app/AcAutoTransaction.h"

#include "host/ap/AcApDocManager.h"
#include "host/db/AcDbTransactionManager.h"
#include "host/ui/MessageBoxW.h"

namespace
{
AcDbTransactionManager* currentTransactions()
{
    AcApDocument* document = acDocManager->curDocument();
    return document ? document->transactionManager() : nullptr;
}
} // namespace

AcAutoTransaction::AcAutoTransaction()
{
    if (AcDbTransactionManager* transactions = currentTransactions())
        m_transaction = transactions->startTransaction();
}

AcAutoTransaction::~AcAutoTransaction()
{
    AcDbTransactionManager* transactions = currentTransactions();
    if (m_transaction == nullptr || transactions == nullptr)
        return;
    if (m_abort)
        transactions->abortTransaction();
    else
        transactions->endTransaction();
}

void runCommandBody(const std::function<bool()>& body)
{
    try
    {
        AcAutoTransaction transaction;
        // Two levels are needed: the inner handler marks the abort while the guard still exists,
        // and by the time the outer handler shows its box the guard has been destroyed.
        try
        {
            // When the body throws, setAbort is not reached here and m_abort would stay false,
            // which means keep.
            transaction.setAbort(!body());
        }
        catch (...)
        {
            // A body that throws may have changed half of what it meant to: nothing of it is kept.
            transaction.setAbort(true);
            throw;
        }
    }
    catch (...)
    {
        MessageBoxW(adsw_acadMainWnd(), L"Unhandled exception catched.", L"Error", MB_ICONERROR);
    }
}
