/*
 * Turns object ids into opened objects, and editor entity names into ids and back. Opening checks
 * the id, the presence of the object and its erasure before it asks the object itself for access;
 * the entity form adds a class check through acdbOpenObject. An entity name is a pair, with the
 * handle in slot 0 and the serial of its database in slot 1.
 */
#include "host/db/acdbOpen.h"

#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbEntity.h"
#include "host/db/AcDbStub.h"

Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& object, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased)
{
    object = nullptr;
    if (id.isNull())
        return Acad::eNullObjectId;
    AcDbObject* found = id.stub()->object;
    if (found == nullptr)
        return Acad::eUnknownHandle;
    if (found->isErased() && !openErased)
        return Acad::eWasErased;
    if (Acad::ErrorStatus status = found->open(mode); status != Acad::eOk)
        return status;
    // Handed out only after open() succeeded, so a non-null pointer means an open that the caller
    // has to close.
    object = found;
    return Acad::eOk;
}

Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& entity, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased)
{
    return acdbOpenObject(entity, id, mode, openErased);
}

void acdbCloseUnwanted(AcDbObject* object)
{
    if (object != nullptr)
        object->close();
}

Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name)
{
    id.setNull();
    AcDbDatabase* db = AcDbDatabase::fromSerial(name[1]);
    if (db == nullptr || name[0] == 0)
        return Acad::eInvalidInput;
    // Looked up in a local, so that `id` stays null on failure.
    AcDbObjectId found;
    if (db->getAcDbObjectId(found, false, AcDbHandle(static_cast<std::uint64_t>(name[0]))) !=
            Acad::eOk ||
        !found.isValid())
        return Acad::eInvalidInput;
    id = found;
    return Acad::eOk;
}

Acad::ErrorStatus acdbGetAdsName(ads_name& name, AcDbObjectId id)
{
    name[0] = 0;
    name[1] = 0;
    if (id.isNull() || id.database() == nullptr)
        return Acad::eNullObjectId;
    name[0] = static_cast<std::int64_t>(id.handle().value());
    name[1] = id.database()->serial();
    return Acad::eOk;
}
