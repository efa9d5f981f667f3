/*
 * Answers questions about an id by following its stub, so the handle and database are known even
 * while the stub's object is still null.
 */
#include "host/db/AcDbObjectId.h"

#include "host/db/AcDbObject.h"
#include "host/db/AcDbStub.h"

const AcDbObjectId AcDbObjectId::kNull;

bool AcDbObjectId::isValid() const
{
    return m_stub != nullptr && m_stub->object != nullptr;
}

bool AcDbObjectId::isErased() const
{
    return isValid() && m_stub->object->isErased();
}

AcDbHandle AcDbObjectId::handle() const
{
    return m_stub ? m_stub->handle : AcDbHandle();
}

AcDbDatabase* AcDbObjectId::database() const
{
    return m_stub ? m_stub->database : nullptr;
}
