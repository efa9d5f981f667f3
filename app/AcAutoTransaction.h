#pragma once
#include <functional>

class AcTransaction;

// The transaction around one command: started in the current document when created; when
// destroyed, ended (kept) or, after setAbort(true), aborted, in the document current then.
// Without an open document it does nothing.
class AcAutoTransaction
{
  public:
    AcAutoTransaction();
    virtual ~AcAutoTransaction();
    AcAutoTransaction(const AcAutoTransaction&) = delete;
    AcAutoTransaction& operator=(const AcAutoTransaction&) = delete;

    void setAbort(bool abort) { m_abort = abort; }

  private:
    AcTransaction* m_transaction = nullptr;
    bool m_abort = false;
};

// Runs a command body in its guard: the transaction is kept when the body returns true and
// aborted when it returns false or throws. An exception shows "Unhandled exception catched." in a
// box titled "Error" and the command ends normally.
void runCommandBody(const std::function<bool()>& body);
