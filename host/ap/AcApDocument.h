#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "host/ap/AcApLispFunctions.h"

class AcDbDatabase;
class AcDbTransactionManager;

// One open drawing of the host: its database (owned), its transaction manager and the LISP
// functions the applications defined in it.
class AcApDocument
{
  public:
    // Takes `database`; `fileName` is the drawing's file (empty for a drawing never saved).
    AcApDocument(std::unique_ptr<AcDbDatabase> database, std::wstring fileName);
    ~AcApDocument();
    AcApDocument(const AcApDocument&) = delete;
    AcApDocument& operator=(const AcApDocument&) = delete;

    AcDbDatabase* database() const { return m_database.get(); }
    // The drawing's file, or "Drawing1.dwg" for a drawing never saved.
    const wchar_t* fileName() const { return m_fileName.c_str(); }
    AcDbTransactionManager* transactionManager() const { return m_transactions.get(); }

    // Host-internal: whether the drawing changed since it was opened or last saved.
    bool isModified() const;
    // Host-internal: the drawing's present state counts as saved.
    void markSaved();
    // Host-internal: the drawing was saved as `fileName`, which is its file from now on.
    void markSavedAs(std::wstring fileName);
    // Host-internal: the LISP functions defined in this drawing.
    AcApLispFunctions& lispFunctions() { return m_lisp; }

  private:
    std::unique_ptr<AcDbDatabase> m_database;
    std::wstring m_fileName;
    std::unique_ptr<AcDbTransactionManager> m_transactions;
    AcApLispFunctions m_lisp;
    // The drawing counts as changed while its journal lists another number of objects.
    std::size_t m_savedChanges = 0;
};
