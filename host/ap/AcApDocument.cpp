#include "host/ap/AcApDocument.h"

#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbTransactionManager.h"

AcApDocument::AcApDocument(std::unique_ptr<AcDbDatabase> database, std::wstring fileName)
    : m_database(std::move(database)), m_fileName(fileName.empty() ? L"Drawing1.dwg" : fileName),
      m_transactions(std::make_unique<AcDbTransactionManager>(*m_database)),
      m_savedChanges(m_database->changedObjectCount())
{
}

AcApDocument::~AcApDocument()
{
    // Transactions left open belong to the drawing being closed.
    m_transactions.reset();
}

bool AcApDocument::isModified() const
{
    return m_database->changedObjectCount() != m_savedChanges;
}

void AcApDocument::markSaved()
{
    m_savedChanges = m_database->changedObjectCount();
}

void AcApDocument::markSavedAs(std::wstring fileName)
{
    m_fileName = std::move(fileName);
    markSaved();
}
